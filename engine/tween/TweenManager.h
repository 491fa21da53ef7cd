// Runs every tween of one engine: advances them in frame step 6, kills them, holds the global tween time scale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class GameObject;
class Component;
class TweenState;
struct TimeState;

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of `engine`, made on first use; it advances from the engine's tickers and lives as long as
    // the engine does.
    static TweenManager& For(Engine& engine);
    // The manager of the running engine. With none, the use is asserted and a manager that never advances
    // answers instead.
    static TweenManager& Current();

    // Takes a new tween; it first advances on the next Advance (a tween made in Update moves in the same frame).
    Tween Add(std::shared_ptr<TweenState> state);

    // One step for every tween, in the order they were made: scaled or unscaled frame time times the global
    // tween time scale. Tweens whose target is gone are dropped without callbacks; those started by callbacks
    // during the pass wait for the next one; those killed during the pass are skipped.
    void Advance(const TimeState& time);

    // Stops every tween (with `complete`: each jumps to its end and runs OnComplete). Returns how many.
    int KillAll(bool complete = false);
    // Stops the tweens that write to `target` or are linked to it (or to one of its components).
    int Kill(const GameObject& target, bool complete = false);
    int Kill(const Component& target, bool complete = false);
    [[nodiscard]] bool IsTweening(const GameObject& target) const;
    // Tweens not yet ended or killed.
    [[nodiscard]] int ActiveCount() const;

    // Multiplies the time of every tween, scaled and unscaled ones alike; 0 holds them all.
    void SetTimeScale(float scale);
    [[nodiscard]] float GetTimeScale() const { return timeScale; }

private:
    template <typename Match>
    int KillMatching(bool complete, Match match);
    void DropFinished();

    std::vector<std::shared_ptr<TweenState>> tweens;
    float timeScale = 1.0f;
    std::uint64_t serial = 0;
    int walking = 0;  // walks in progress: finished tweens are dropped only when none is
};

}  // namespace engine
