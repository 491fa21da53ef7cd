// A car that only shows a recording: the drawing parts of a car template (its mesh renderers, untagged; no body,
// colliders, controller, sounds or cameras), optionally painted, placed at recorded poses with its front wheels
// steered and every wheel turned as recorded. The replay view plays one; the ghost is one made translucent.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/replay/AttemptRecording.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game::replay {

class ReplayCar : public engine::Component {
public:
    // The drawing parts of the car template at `carPath` as a new object under `parent` (null: the top of
    // `scene`), its body in the texture `paint` (a resource path; empty: the car's own). Null when the template
    // cannot be loaded or draws nothing; the caller says so.
    static ReplayCar* Build(const std::string& carPath, const std::string& paint, engine::Scene& scene,
                            engine::Transform* parent = nullptr);

    // The car's object at `pose` (world), and its wheels.
    void Place(const RecordedPose& pose);
    // Only the wheels: the front ones steered, all turned.
    void TurnWheels(const RecordedPose& pose);

private:
    void FindWheels();
    struct Wheel {
        engine::Ref<engine::GameObject> model;
        bool steers = false;
    };
    std::vector<Wheel> wheels;
};

}  // namespace game::replay
