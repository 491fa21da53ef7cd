// The animation of a platform that hazards start (a lift's deck, a turntable): keyframed local moves and turns,
// played once or looped from the moment the component is enabled, and keyed calls of the object's own named
// operations (a mover's "OnStartMove", "Moving", "OnCompleteMove"). Levels ship it disabled; Lift and Rotator
// enable it.
#pragma once

#include <string>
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
        std::string message;     // when set: the operation of this name on the object's components, called once
                                 // each time playback reaches `time`
        static void DescribeFields(engine::StructFieldList<Key>& fields);
    };

    std::vector<Key> keys;  // in time order
    bool loop = false;
    bool moves = true;  // false: only the messages play (for a mover that moves itself)

    // Each enabling plays from the first key.
    void OnEnable() override;
    // Every physics step, so what rides on the platform moves in step with the physics; messages whose time
    // the step reached are called after the pose is set, in key order.
    void FixedUpdate() override;

    // Seconds played since enabled.
    [[nodiscard]] float PlayedSeconds() const { return played; }
    // Enabled and played through its last key; a looping platform never finishes.
    [[nodiscard]] bool Finished() const;
    // The pose the keys give at `seconds` (held at the ends; looped when `loop`).
    [[nodiscard]] Key Sample(float seconds) const;

    static void DescribeFields(engine::FieldList<PlatformAnimator>& fields);

private:
    void Apply();
    // Calls the messages of keys reached in (from, to] of played time (and at exactly 0 when `from` < 0); looping,
    // the end of one turn comes before the start of the next.
    void CallMessages(float from, float to);

    float played = 0.0f;
};

}  // namespace game
