// A car for watching a replay: the level's car model with its renderers only (no body, colliders, controller,
// sounds or cameras), placed at recorded poses, its front wheels steered and every wheel turned as recorded.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/replay/AttemptRecording.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game::replay {

class ReplayCar : public engine::Component {
public:
    // A copy of the car prefab at `carPath` at the top of `scene`, stripped before any of its components wakes,
    // its body in the texture `paint` (a resource path; empty: the car's own); null, with one log line, when the
    // prefab cannot be loaded.
    static ReplayCar* Spawn(const std::string& carPath, const std::string& paint, engine::Scene& scene);

    void Place(const RecordedPose& pose);

private:
    struct Wheel {
        engine::Ref<engine::GameObject> model;
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};  // its local rotation in the prefab
        bool steers = false;
    };
    void FindWheels();
    std::vector<Wheel> wheels;
};

}  // namespace game::replay
