// The car's camera pivot: in MainScene it takes over the orbit camera, plays the opening sweep (from in front
// of the car round to behind it) and then starts the level; while driving it pulls the camera in when
// something blocks the view and lets it out again when the view is clear.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class ob;

class Desi_valtro : public engine::Component {
public:
    static constexpr float kSweepDelaySeconds = 0.2f;
    static constexpr float kSweepSeconds = 5.4f;
    static constexpr float kPullSpeed = 1.5f;  // units per second, in and out

    engine::Ref<engine::Collider> CameraCol;  // the orbit camera's collider, what the view rays look for
    float DistanceToCamMain = 0.0f;           // the camera's distance when the car appeared: the most it returns to
    engine::Ref<ob> cam;

    // Once before the first frame: the opening sweep, in MainScene only (the garage shows the same cars).
    void Start() override;
    // Every physics step: the view-blocking rule, while CameraCol is set.
    void FixedUpdate() override;

    // Binds the orbit camera to this pivot, turns the pivot to face the car's front and tweens it back over
    // 5.4 s after 0.2 s; at the end the camera's level run starts and the level's StartLevel is called. With
    // reduced motion there is no sweep: the camera's level run and StartLevel begin at once.
    void RotateCam();
    // Binds like RotateCam, then lets the camera settle behind the car.
    void SetCamera();

private:
    // False (with an error line) when the scene has no orbit camera to bind.
    bool Bind();
    // The camera runs the level and the level starts.
    void EndSweep();
};

}  // namespace game
