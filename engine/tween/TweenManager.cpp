// The tween list of an engine and the walk over it that survives callbacks.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {

// Engines live one at a time per thread, but tests make many in turn: the registry holds weak pointers, and the
// engine's ticker owns the manager, so a manager goes with its engine and a new engine at the same address gets
// a fresh one.
struct Registration {
    Engine* engine;
    std::weak_ptr<TweenManager> manager;
};
thread_local std::vector<Registration> registry;

// A fixed, well-mixed seed per tween, so shakes repeat exactly from run to run.
std::uint64_t MixSeed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

TweenManager& TweenManager::For(Engine& engine) {
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [](const Registration& r) { return r.manager.expired(); }),
                   registry.end());
    for (const Registration& r : registry) {
        if (r.engine == &engine) return *r.manager.lock();
    }
    auto manager = std::make_shared<TweenManager>();
    engine.AddTicker([manager](const TimeState& time) { manager->Advance(time); });
    registry.push_back({&engine, manager});
    return *manager;
}

TweenManager& TweenManager::Current() {
    Engine* engine = Engine::Current();
    if (VELMORA_ASSERT(engine != nullptr, "tweens used without a running engine")) return For(*engine);
    // A manager of no engine, kept for good: nothing advances it, so its tweens never run.
    static TweenManager* const detached = new TweenManager();
    return *detached;
}

Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
    state->seed = MixSeed(++serial);
    Tween handle(state);
    tweens.push_back(std::move(state));
    return handle;
}

void TweenManager::Advance(const TimeState& time) {
    ++walking;
    const double scaled = static_cast<double>(time.deltaTime) * timeScale;
    const double unscaled = static_cast<double>(time.unscaledDeltaTime) * timeScale;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Re-fetched each time: a callback may have added tweens and moved the list.
        TweenState& tween = *tweens[i];
        if (tween.IsFinished()) continue;
        if (!tween.IsTargetAlive()) {
            tween.Kill();
            continue;
        }
        if (tween.Advance(tween.useUnscaledTime ? unscaled : scaled)) tween.RunOnComplete();
    }
    --walking;
    DropFinished();
}

void TweenManager::DropFinished() {
    if (walking > 0) return;
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                                [](const std::shared_ptr<TweenState>& t) { return t->IsFinished(); }),
                 tweens.end());
}

template <typename Match>
int TweenManager::KillMatching(bool complete, Match match) {
    int killed = 0;
    ++walking;
    // Only the tweens that exist now: those started by completion callbacks live on.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> tween = tweens[i];  // held: a callback may grow the list
        if (tween->IsFinished() || !match(*tween)) continue;
        ++killed;
        if (!tween->IsTargetAlive()) {
            tween->Kill();
        } else if (!complete) {
            tween->Kill();
        } else if (tween->Complete()) {
            tween->RunOnComplete();
        }
    }
    --walking;
    DropFinished();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillMatching(complete, [](const TweenState&) { return true; });
}

int TweenManager::Kill(const GameObject& target, bool complete) {
    return KillMatching(complete, [&](const TweenState& t) { return t.owner.Refers(target) || t.link.Refers(target); });
}

int TweenManager::Kill(const Component& target, bool complete) {
    return KillMatching(complete, [&](const TweenState& t) { return t.owner.Refers(target) || t.link.Refers(target); });
}

bool TweenManager::IsTweening(const GameObject& target) const {
    return std::any_of(tweens.begin(), tweens.end(), [&](const std::shared_ptr<TweenState>& t) {
        return !t->IsFinished() && t->IsTargetAlive() && (t->owner.Refers(target) || t->link.Refers(target));
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const std::shared_ptr<TweenState>& t) {
        return !t->IsFinished() && t->IsTargetAlive();
    }));
}

void TweenManager::SetTimeScale(float scale) { timeScale = std::max(0.0f, scale); }

}  // namespace engine
