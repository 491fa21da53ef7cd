// Plays a recorded attempt back: a clock over the recording that plays and pauses, seeks to any moment and runs
// at half, normal or double speed, optionally within a part of the attempt (the instant replay's last seconds).
// It reads poses only; placing a car at them is ReplayCar's.
#pragma once

#include <array>
#include <memory>

#include "game/replay/AttemptRecording.h"

namespace game::replay {

class ReplayPlayer {
public:
    // The speeds the replay view offers, slowest first.
    static constexpr std::array<float, 3> Speeds{0.5f, 1.0f, 2.0f};

    explicit ReplayPlayer(std::shared_ptr<const AttemptRecording> recording);

    [[nodiscard]] const AttemptRecording& Recording() const { return *recording; }

    // Plays from where the clock stands; at the end of the range it plays again from the start of it.
    void Play();
    void Pause();
    [[nodiscard]] bool IsPlaying() const { return playing; }

    // One of Speeds; another value is refused (the speed stays).
    void SetSpeed(float speed);
    [[nodiscard]] float Speed() const { return speed; }

    // Plays only [from, to] of the recording (clamped to it); the clock moves to `from`.
    void SetRange(float from, float to);
    [[nodiscard]] float RangeStart() const { return rangeStart; }
    [[nodiscard]] float RangeEnd() const { return rangeEnd; }

    // Moves the clock to `time`, clamped to the range; playing or paused stays as it was.
    void Seek(float time);
    // One frame of `seconds` (real frame time): the clock moves by seconds × speed while playing and stops,
    // paused, at the end of the range.
    void Advance(float seconds);

    [[nodiscard]] float Time() const { return time; }
    [[nodiscard]] bool AtEnd() const { return time >= rangeEnd; }
    // The car's recorded pose at the clock.
    [[nodiscard]] RecordedPose Pose() const { return recording->PoseAt(time); }

private:
    std::shared_ptr<const AttemptRecording> recording;
    float time = 0.0f;
    float speed = 1.0f;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    bool playing = false;
};

}  // namespace game::replay
