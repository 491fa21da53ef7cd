// The animation of a platform that hazards start (a lift's deck, a turntable): keyframed local moves and turns,
// played once or looped from the moment the component is enabled. Levels ship it disabled; Lift and Rotator
// enable it.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

class PlatformAnimator : public engine::Component {
public:
    // One pose of the platform, `time` seconds after the start, relative to its parent.
    struct Key {
        float time = 0.0f;
        glm::vec3 position{0.0f};
        glm::vec3 angles{0.0f};  // Euler degrees, interpolated per axis as written (so 0 to 360 is a full turn)
        static void DescribeFields(engine::StructFieldList<Key>& fields);
    };

    std::vector<Key> keys;  // in time order
    bool loop = false;

    // Each enabling plays from the first key.
    void OnEnable() override;
    // Every physics step, so what rides on the platform moves in step with the physics.
    void FixedUpdate() override;

    // Seconds played since enabled.
    [[nodiscard]] float PlayedSeconds() const { return played; }
    // The pose the keys give at `seconds` (held at the ends; looped when `loop`).
    [[nodiscard]] Key Sample(float seconds) const;

    static void DescribeFields(engine::FieldList<PlatformAnimator>& fields);

private:
    void Apply();

    float played = 0.0f;
};

}  // namespace game
