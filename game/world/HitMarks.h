// Shows where each counted hit happened: a short-lived mark at the contact point, one on the obstacle's surface
// (following it when it is pushed or turns) and one on the car's body (parented to the car), both facing out of
// their surface and fading out.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/world/CarHit.h"

namespace engine {
class GameObject;
}

namespace game {

class HitMarks : public engine::Component {
public:
    // Seconds a mark stays, its last second fading out.
    float seconds = 1.5f;
    // The mark's width in metres.
    float size = 0.7f;

    // Listens to CollisionCar::Hit while enabled; disabling (the scene closing) removes every mark.
    void OnEnable() override;
    void OnDisable() override;
    // Ages, fades and moves the marks; removes those whose time is up.
    void Update() override;

    // The marks now shown, the obstacle's and the car's of each hit, oldest first.
    [[nodiscard]] std::vector<engine::GameObject*> Marks() const;

    static void DescribeFields(engine::FieldList<HitMarks>& fields);

private:
    struct Mark {
        engine::Ref<engine::GameObject> object;
        // The obstacle a mark on it follows, in the obstacle's unscaled frame; empty for the car's mark.
        engine::Ref<engine::GameObject> follows;
        glm::vec3 localPoint{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float age = 0.0f;
    };

    void Place(const CarHit& hit);
    engine::GameObject* MakeMark(const glm::vec3& point, const glm::vec3& outwards);
    void Show(const Mark& mark) const;

    std::vector<Mark> marks;
    engine::Subscription listening;
};

}  // namespace game
