// Placing the replay view's camera.
#include "game/replay/ReplayCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game::replay {

// Input calls only change the stored orbit or shot, and LateUpdate turns them into a transform
// once a frame. A shot takes precedence until Follow clears it, while yaw, pitch and distance
// persist underneath. Follow reads the heading once, so later turns of the car do not swing the
// view.
void ReplayCamera::Follow(engine::GameObject* followed) {
    target = followed;
    shot.reset();
    if (followed) {
        const glm::vec3 forward = followed->GetTransform().TransformDirection({0.0f, 0.0f, 1.0f});
        yaw = glm::degrees(std::atan2(forward.x, forward.z));
    }
}

void ReplayCamera::Orbit(glm::vec2 pixels) {
    yaw = std::fmod(yaw + pixels.x * DegreesPerPixel, 360.0f);
    pitch = std::clamp(pitch - pixels.y * DegreesPerPixel, MinPitch, MaxPitch);
}

void ReplayCamera::Zoom(float factor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0f)) return;
    distance = std::clamp(distance / factor, MinDistance, MaxDistance);
}

void ReplayCamera::Shoot(const glm::vec3& position, const glm::vec3& point, engine::GameObject* watched) {
    shot = Shot{position, point, watched};
}

void ReplayCamera::LateUpdate() {
    engine::Transform& self = GetTransform();
    if (shot) {
        self.SetPosition(shot->position);
        glm::vec3 look = shot->point;
        if (const engine::GameObject* watched = shot->watched.Get()) {
            // The height is added before halving, so it lifts the aim by only half of lookHeight:
            // 0.3 at the default 0.6.
            look = 0.5f * (look + watched->GetTransform().GetPosition() + glm::vec3(0.0f, lookHeight, 0.0f));
        }
        self.LookAt(look);
        return;
    }
    const engine::GameObject* followed = target.Get();
    if (!followed) return;
    const glm::vec3 centre = followed->GetTransform().GetPosition() + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::quat rotation = engine::QuatFromEulerDegrees({pitch, yaw, 0.0f});
    self.SetPositionAndRotation(centre + rotation * glm::vec3(0.0f, 0.0f, -distance), rotation);
}

}  // namespace game::replay
