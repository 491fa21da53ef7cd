// Records one attempt at a level on the fixed steps: the inputs the car's controller received (on change), the
// car's pose at a fixed rate and the counted hits, against the attempt's own clock; hands the finished
// recording to ReplayStore. The level starts it, pauses it with its popups and finishes it; an attempt left
// unfinished (the scene closed) is kept as the last attempt, never as the best.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/replay/AttemptRecording.h"

namespace engine {
class GameObject;
}

namespace game {
struct CarHit;
}

namespace game::replay {

class AttemptRecorder : public engine::Component {
public:
    // Seconds between recorded poses: 25 a second, every other physics step.
    float poseInterval = 0.04f;

    // Starts a new recording of `car` (the car's source name `carName`) on `level` with `hitsLeft` hits to spare;
    // the clock starts at 0. An earlier unfinished recording is dropped.
    void Begin(int level, std::string carName, engine::GameObject& car, int hitsLeft);
    // While paused (the level's pause and settings popups), the clock stands and nothing is recorded.
    void SetPaused(bool paused);
    // Ends the attempt with its outcome and the level's clock, records the pose it ended in and saves it: the
    // last attempt, and the best run when completed and better. A second Finish without Resume is ignored.
    void Finish(bool completed, int hitsLeft, float levelTime);
    // Goes on recording the same attempt after a finish (a failed attempt revived).
    void Resume();

    // Seconds of the attempt so far: fixed steps since Begin, pauses left out. The ghost plays against it.
    [[nodiscard]] float Clock() const { return clock; }
    [[nodiscard]] bool IsRecording() const { return recording && !finished; }
    [[nodiscard]] const AttemptRecording& Recording() const { return attempt; }

    // Hears the counted hits while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Every physics step while recording: the input when it changed and, on the pose rate, the pose; then the
    // clock advances by the step. What is sampled is the car as the steps so far left it.
    void FixedUpdate() override;
    // An attempt still running when the recorder goes (the scene closes) is saved as abandoned.
    void OnDestroy() override;

    static void DescribeFields(engine::FieldList<AttemptRecorder>& fields);

private:
    void OnHit(const CarHit& hit);
    void SamplePose();
    void SampleInput();

    engine::Ref<engine::GameObject> car;
    AttemptRecording attempt;
    engine::Subscription hits;
    float clock = 0.0f;
    float nextPoseTime = 0.0f;
    bool recording = false;
    bool finished = false;
    bool paused = false;
};

}  // namespace game::replay
