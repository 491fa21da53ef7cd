// The timing rules every tween kind shares: delay, loops and their kinds, easing, completion.
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/CallSafely.h"

namespace engine {
namespace {

// Names one of a tween's calls into game code (getters, setters, callbacks) in the guard's line.
auto TweenMoment(const char* moment) {
    return [moment] { return std::string(moment) + " of a tween"; };
}

}  // namespace

void TweenState::StartIfNeeded() {
    if (started) return;
    started = true;
    inverseDuration = duration > 0.0f ? 1.0 / duration : 0.0;
    Begin();
}

void TweenState::ApplyLoop(std::int64_t index, double fraction) {
    const bool backwards = loopType == LoopType::Yoyo && (index % 2) == 1;
    const float t = static_cast<float>(backwards ? 1.0 - fraction : fraction);
    const int cycles = loopType == LoopType::Incremental ? static_cast<int>(std::min<std::int64_t>(index, INT_MAX)) : 0;
    Apply(EvaluateEase(ease, t), cycles);
}

void TweenState::ApplyEnd() {
    // An endless tween completes at the end of the loop it is in.
    const std::int64_t last = loops > 0 ? loops - 1 : loop;
    ApplyLoop(last, 1.0);
    if (loops > 0) completedLoops = loops;
}

bool TweenState::Advance(double seconds) {
    bool ended = false;
    // A tween whose getter or setter throws is stopped, without its callback.
    if (!CallSafely(TweenMoment("A step"), [&] { ended = Step(seconds); })) finished = true;
    return ended;
}

bool TweenState::Step(double seconds) {
    if (finished) return false;
    if (!started) {
        elapsed += seconds;
        if (elapsed < delay) return false;
        StartIfNeeded();
        loopTime = elapsed - delay;
    } else {
        elapsed += seconds;
        loopTime += seconds;
    }
    // A zero-length tween ends at once (an endless zero-length one would never move).
    if (duration <= 0.0f) {
        ApplyEnd();
        finished = true;
        return true;
    }
    const double loopLength = duration;
    // Most steps stay inside the loop; only a step across a loop end pays for the division.
    if (loopTime >= loopLength) {
        const double whole = std::floor(loopTime / loopLength);
        loopTime -= whole * loopLength;
        loop += static_cast<std::int64_t>(whole);
        completedLoops = static_cast<int>(std::min<std::int64_t>(loop, INT_MAX));
        if (loops > 0 && loop >= loops) {
            ApplyEnd();
            finished = true;
            return true;
        }
    }
    ApplyLoop(loop, std::clamp(loopTime * inverseDuration, 0.0, 1.0));
    return false;
}

bool TweenState::Complete() {
    if (finished) return false;
    finished = true;
    return CallSafely(TweenMoment("Completing"), [&] {
        StartIfNeeded();
        ApplyEnd();
    });
}

void TweenState::RunOnComplete() {
    if (!onComplete) return;
    // A copy: the callback may replace itself through a handle.
    const std::function<void()> call = onComplete;
    CallSafely(TweenMoment("OnComplete"), call);
}

}  // namespace engine
