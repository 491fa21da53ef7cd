// One running tween: its timing (delay, loops, ease), its link, its callback; each kind supplies how values move.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenLink.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class TweenState {
public:
    TweenState() = default;
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // Fields are laid out in the order the per-frame step reads them, so one tween's step touches few cache lines.

    // --- Settings, read when the tween starts (after its delay) or on every step. ---
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // plays in all; negative plays without end
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool useUnscaledTime = false;
    bool relative = false;  // the target is an offset from the start value

private:
    bool started = false;
    bool finished = false;
    int completedLoops = 0;
    double elapsed = 0.0;   // seconds since creation, delay included
    double loopTime = 0.0;  // seconds into the current loop
    double inverseDuration = 0.0;
    std::int64_t loop = 0;  // the current loop, from 0

public:
    // What the tween writes to (a transform's object): fixed by the kind. Optional user link: SetLink.
    TweenLink owner;
    TweenLink link;
    std::uint64_t seed = 0;  // for the kinds that draw random numbers (shakes)
    // Runs once, on the main thread, when the last loop ends or the tween is killed with completion.
    // It may start and kill tweens; the tweens it starts run from the next frame.
    std::function<void()> onComplete;

    // False once its owner or link is destroyed: it is then dropped without any callback.
    [[nodiscard]] bool IsTargetAlive() const { return owner.IsAlive() && link.IsAlive(); }
    [[nodiscard]] bool IsFinished() const { return finished; }
    [[nodiscard]] bool IsStarted() const { return started; }
    [[nodiscard]] int CompletedLoops() const { return completedLoops; }
    [[nodiscard]] double Elapsed() const { return elapsed; }

    // Moves time on by `seconds`; true when this step ended the last loop (the caller then runs OnComplete).
    // A throwing getter or setter is logged and stops the tween without completion.
    bool Advance(double seconds);
    // Jumps to the end of the last loop (for an endless tween: the end of the current loop).
    // True when it was still running and got there; the caller then runs OnComplete.
    bool Complete();
    // Stops where it is; no callback.
    void Kill() { finished = true; }
    // Runs onComplete; a throw is logged, never passed on.
    void RunOnComplete();

protected:
    // Reads the start value from the target: called once, on the first step past the delay.
    virtual void Begin() = 0;
    // Writes the value for eased progress `eased` (0 at the start value, 1 at the end value, beyond for
    // overshooting eases) plus `cycles` whole loops already added (Incremental loops).
    virtual void Apply(float eased, int cycles) = 0;

private:
    bool Step(double seconds);
    void StartIfNeeded();
    void ApplyLoop(std::int64_t index, double fraction);
    void ApplyEnd();
};

}  // namespace engine
