// The tween handle: every setter finds the tween through a weak pointer and does nothing once it is gone.
#include "engine/tween/Tween.h"

#include "engine/tween/TweenState.h"

namespace engine {

// Gives each setter a strong pointer that keeps the tween's state in place for the call, or null
// once the tween has finished or its target is gone. Setters write straight into that shared
// state, so copies of a handle see each other's changes. CompletedLoops and Duration lock the weak
// pointer themselves and still answer for an ended tween while its state exists.
std::shared_ptr<TweenState> Tween::Live() const {
    auto live = state.lock();
    return (live && !live->IsFinished() && live->IsTargetAlive()) ? live : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    // Written so that NaN also becomes 0.
    if (auto live = Live()) live->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto live = Live()) {
        live->loops = count == 0 ? 1 : count;
        live->loopType = type;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto live = Live()) live->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto live = Live()) live->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUpdate(bool useUnscaledTime) {
    if (auto live = Live()) live->useUnscaledTime = useUnscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto live = Live()) live->relative = relative;
    return *this;
}

Tween& Tween::SetLink(GameObject& target) {
    // A tween holds one link, so either overload replaces an earlier one.
    if (auto live = Live()) live->link = TweenLink(target);
    return *this;
}

Tween& Tween::SetLink(Component& target) {
    if (auto live = Live()) live->link = TweenLink(target);
    return *this;
}

Tween& Tween::SetSeed(std::uint64_t seed) {
    if (auto live = Live()) live->seed = seed;
    return *this;
}

void Tween::Kill(bool complete) {
    auto live = Live();
    if (!live) return;
    if (!complete) {
        live->Kill();
        return;
    }
    // The callback runs only if Complete reports true, and live keeps the state in place even if
    // the callback makes the manager drop this tween.
    if (live->Complete()) live->RunOnComplete();
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
    auto live = Live();
    return live && live->IsStarted();
}

int Tween::CompletedLoops() const {
    auto live = state.lock();
    return live ? live->CompletedLoops() : 0;
}

float Tween::Duration() const {
    auto live = state.lock();
    return live ? live->duration : 0.0f;
}

}  // namespace engine
