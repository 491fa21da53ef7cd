// The replay's clock.
#include "game/replay/ReplayPlayer.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace game::replay {

// Keeps a clock in recording time, held between rangeStart and rangeEnd, which Advance moves and
// Pose samples. The range starts as the whole recording, from the first pose's time, which need
// not be zero. Reaching the end pauses the clock, and Play then rewinds it.
ReplayPlayer::ReplayPlayer(std::shared_ptr<const AttemptRecording> played) : recording(std::move(played)) {
    if (!VELMORA_ASSERT(recording, "a replay plays a recording")) recording = std::make_shared<AttemptRecording>();
    rangeStart = time = recording->poses.empty() ? 0.0f : recording->poses.front().time;
    rangeEnd = recording->Duration();
}

void ReplayPlayer::Play() {
    if (AtEnd()) time = rangeStart;
    playing = true;
}

void ReplayPlayer::Pause() { playing = false; }

void ReplayPlayer::SetSpeed(float wanted) {
    if (std::find(Speeds.begin(), Speeds.end(), wanted) == Speeds.end()) {
        engine::Log::Warning("[ReplayPlayer] no speed " + std::to_string(wanted) + ": the replay keeps its speed");
        return;
    }
    speed = wanted;
}

void ReplayPlayer::SetRange(float from, float to) {
    const float first = recording->poses.empty() ? 0.0f : recording->poses.front().time;
    const float last = recording->Duration();
    // Reversed ends are swapped and both are clamped: 12 to 5 on a recording running from 0 to 10
    // gives 5 to 10.
    rangeStart = std::clamp(std::min(from, to), first, last);
    rangeEnd = std::clamp(std::max(from, to), first, last);
    time = rangeStart;
}

void ReplayPlayer::Seek(float to) { time = std::clamp(to, rangeStart, rangeEnd); }

void ReplayPlayer::Advance(float seconds) {
    if (!playing || seconds <= 0.0f) return;
    // The minimum lands exactly on rangeEnd, so AtEnd holds on the frame that would overshoot.
    time = std::min(time + seconds * speed, rangeEnd);
    if (AtEnd()) playing = false;
}

}  // namespace game::replay
