// The timing rules every tween kind shares: delay, loops and their kinds, easing, completion.
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void TweenState::StartIfNeeded() {
    if (started) return;
    started = true;
    Begin();
}

void TweenState::ApplyLoop(std::int64_t loop, double fraction) {
    const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float t = static_cast<float>(backwards ? 1.0 - fraction : fraction);
    const int cycles = loopType == LoopType::Incremental ? static_cast<int>(std::min<std::int64_t>(loop, INT_MAX)) : 0;
    Apply(EvaluateEase(ease, t), cycles);
}

void TweenState::ApplyEnd() {
    // An endless tween completes at the end of the loop it is in.
    const std::int64_t last = loops > 0 ? loops - 1 : completedLoops;
    ApplyLoop(last, 1.0);
    if (loops > 0) completedLoops = loops;
}

bool TweenState::Advance(double seconds) {
    if (finished) return false;
    elapsed += seconds;
    if (elapsed < delay) return false;
    StartIfNeeded();
    const double played = elapsed - delay;
    // A zero-length tween, or one past its last loop, ends now (an endless zero-length one would never move).
    if (duration <= 0.0f || (loops > 0 && played >= static_cast<double>(duration) * loops)) {
        ApplyEnd();
        finished = true;
        return true;
    }
    const double loopLength = duration;
    auto loop = static_cast<std::int64_t>(std::floor(played / loopLength));
    double fraction = (played - static_cast<double>(loop) * loopLength) / loopLength;
    // Rounding can put a time just short of the end into a loop that does not exist.
    if (loops > 0 && loop >= loops) {
        loop = loops - 1;
        fraction = 1.0;
    }
    completedLoops = static_cast<int>(std::min<std::int64_t>(loop, INT_MAX));
    ApplyLoop(loop, std::clamp(fraction, 0.0, 1.0));
    return false;
}

bool TweenState::Complete() {
    if (finished) return false;
    StartIfNeeded();
    ApplyEnd();
    finished = true;
    return true;
}

void TweenState::RunOnComplete() {
    if (!onComplete) return;
    // A copy: the callback may replace itself through a handle.
    const std::function<void()> call = onComplete;
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("OnComplete of a tween failed: ") + error.what());
    } catch (...) {
        Log::Error("OnComplete of a tween failed: unknown exception");
    }
}

}  // namespace engine
