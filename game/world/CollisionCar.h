// An obstacle the car must not touch: the first touch counts a hit and flashes the obstacle red; scraping
// along it counts once, and it counts again only after the car has left it with the level's shield down
// (a light prop the car pushes along: only once the car has stayed away for rearmDelay).
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/world/CarHit.h"

namespace engine {
class Renderer;
}

namespace game {

class CollisionCar : public engine::Component {
public:
    // The colour property of the obstacle's material that the flash writes.
    std::string colorParam = "_DiffuseColor";
    // Seconds the car must stay away after a clean leave before a touch counts again. 0 for walls and parked
    // cars; a cone pushed along rattles on the bumper, and each rattle is not a new hit.
    float rearmDelay = 0.0f;
    // What the player reads the obstacle as when it is hit ("cone", "wall", "parked car", ...).
    std::string what = "obstacle";

    // Raised for every counted hit, before the level counts it.
    static engine::Event<const CarHit&> Hit;

    CollisionCar();

    // Once before the first frame: finds the obstacle's own renderer and arms it.
    void Start() override;
    // Each activation arms it again.
    void OnEnable() override;
    // After a physics step, when a body first touches the obstacle: a hit when it is the car, the level runs
    // unshielded and the obstacle is armed.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // After a physics step, when that body stops touching: a clean leave (shield down) arms it again, at once
    // or after rearmDelay unless the car is back by then.
    void OnCollisionExit(const engine::Collision& collision) override;

    // Red now; white after 0.15 s by the delayed call "ChangeOrg".
    void ChangeRed();
    // White, one more step counted; red again after 0.15 s ("ChangeRed") while fewer than maxChange steps.
    void ChangeOrg();
    // Writes `colour` into colorParam through the renderer's own property block; the shared material stays.
    void ChangeMaterial(const engine::Color& colour);

    // A touch now would count (when the level is not shielded).
    [[nodiscard]] bool IsArmed() const { return !_isCollision; }
    // Red-to-white steps made in the obstacle's life; never reset.
    [[nodiscard]] int FlashSteps() const { return changeMat; }

    static void DescribeFields(engine::FieldList<CollisionCar>& fields);

private:
    int changeMat = 0;
    int maxChange = 3;
    bool _isCollision = false;
    engine::Ref<engine::Renderer> render;
};

}  // namespace game
