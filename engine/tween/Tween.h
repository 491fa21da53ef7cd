// A handle to one tween, with fluent setters; it reads as inactive once the tween has ended or been killed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Component;
class GameObject;
class TweenState;

// Returned by every Tweens:: call. Copies refer to the same tween. Setters change a tween that has not ended;
// on an ended or empty handle they do nothing. Settings that shape the start (delay, relative, seed) should be
// made in the frame the tween is created, before it first advances.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> tween) : state(std::move(tween)) {}

    // Seconds before the tween starts; the start value is read when it does. Applies once, not per loop.
    Tween& SetDelay(float seconds);
    // Plays `count` times in all (1 = once); a negative count loops without end.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    // Runs once when the last loop ends, or when the tween is killed with completion; never when it is killed
    // without completion or when its target is destroyed. Runs on the main thread in frame step 6; it may start
    // and kill tweens (those it starts run from the next frame). A second call replaces the first.
    Tween& OnComplete(std::function<void()> callback);
    // True: advances on unscaled (real) time, so a time scale of 0 does not stop it. The global tween time
    // scale still applies.
    Tween& SetUpdate(bool useUnscaledTime);
    // The target becomes an offset from the value the tween starts at.
    Tween& SetRelative(bool relative = true);
    // Ties the tween to an object or component besides what it writes to: once that is destroyed the tween
    // stops quietly, and Tweens::Kill(object) finds it. Use it for getter/setter tweens.
    Tween& SetLink(GameObject& target);
    Tween& SetLink(Component& target);
    // Seeds the random numbers of a shake (by default each tween has its own fixed seed).
    Tween& SetSeed(std::uint64_t seed);

    // Stops it. With `complete`, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Not yet ended, killed or dropped.
    [[nodiscard]] bool IsActive() const;
    // Active and past its delay.
    [[nodiscard]] bool IsPlaying() const;
    // Whole loops played so far.
    [[nodiscard]] int CompletedLoops() const;
    [[nodiscard]] float Duration() const;

private:
    [[nodiscard]] std::shared_ptr<TweenState> Live() const;
    std::weak_ptr<TweenState> state;
};

}  // namespace engine
