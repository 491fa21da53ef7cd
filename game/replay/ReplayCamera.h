// The camera of the replay view: a free orbit around the replayed car that the player turns by dragging and
// zooms by pinching or with the mouse wheel, following the car as it moves; or, for the instant replay, a fixed
// shot that looks at one point.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game::replay {

class ReplayCamera : public engine::Component {
public:
    static constexpr float MinDistance = 3.0f, MaxDistance = 25.0f;
    static constexpr float MinPitch = 5.0f, MaxPitch = 85.0f;
    static constexpr float DegreesPerPixel = 0.25f;

    engine::Ref<engine::GameObject> target;
    float yaw = 0.0f;      // degrees about the up axis, 0 looking along +z; independent of the car's heading
    float pitch = 25.0f;   // degrees above the horizon
    float distance = 8.0f;
    float lookHeight = 0.6f;  // the orbit's centre above the target's origin

    // Free orbit around `followed`, starting from behind it.
    void Follow(engine::GameObject* followed);
    // A drag of `pixels` turns the orbit (right turns the view right, up raises it).
    void Orbit(glm::vec2 pixels);
    // Distance divided by `factor` (above 1 comes closer), within the limits.
    void Zoom(float factor);
    // Stands at `position` looking at `point` until Follow; with `watched`, it looks halfway between the point and
    // the watched object, so a car driving in towards the point stays in the picture.
    void Shoot(const glm::vec3& position, const glm::vec3& point, engine::GameObject* watched = nullptr);
    [[nodiscard]] bool IsShooting() const { return shot.has_value(); }

    // After every frame's updates: the camera takes its place (nothing without a target or shot).
    void LateUpdate() override;

private:
    struct Shot {
        glm::vec3 position;
        glm::vec3 point;
        engine::Ref<engine::GameObject> watched;
    };
    std::optional<Shot> shot;
};

}  // namespace game::replay
