// Beside the hit counter: on each counted hit, what was hit ("Cone!", "Wall!") for a moment. It sits outside
// the in-level controls so the hit that fails the level is named too, while the fail sequence runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasScaler;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class HitCallout : public engine::Component {
public:
    // The label that names the kind, and the badge holding it, shown for `seconds` after each hit.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::GameObject> badge;
    float seconds = 1.5f;
    // The in-level canvas's scaler, whose scaling this canvas copies so the badge stays beside the counter.
    engine::Ref<engine::CanvasScaler> hudScaler;

    HitCallout();
    // Listens to CollisionCar::Hit while enabled.
    void OnEnable() override;
    void OnDisable() override;

    static void DescribeFields(engine::FieldList<HitCallout>& fields);

private:
    void Hide();
    engine::Subscription listening;
};

}  // namespace game
