// The static front: builds each kind of tween on its channel and hands it to the running engine's manager.
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/OffsetPathTween.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/TweenChannels.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

namespace ch = tween_channels;

// Hands a tween of `target`'s transform to the manager, owned by the transform's object.
template <typename Kind, typename... Args>
Tween Start(Transform& target, float duration, Args&&... args) {
    // The forwarded arguments are what the kind's constructor takes: the channel first, then its
    // targets or its path maker. Duration and owner are TweenState fields, so they are filled in
    // afterwards, before the manager gets the state.
    auto state = std::make_shared<Kind>(std::forward<Args>(args)...);
    state->duration = duration;
    // The channels are built from the transform's address, so the tween must be dropped once the
    // object is gone. IsTargetAlive reads this link to tell.
    state->owner = TweenLink(target.GetGameObject());
    return TweenManager::Current().Add(std::move(state));
}

// Wraps a vector channel so that a float ValueTween drives a single component: `axis` is 0 for X,
// 1 for Y and 2 for Z. World or local space comes from the channel passed in.
template <typename Channel>
Tween MoveAxis(Transform& target, Channel channel, int axis, float to, float duration) {
    using AxisChannel = ch::Axis<Channel>;
    return Start<ValueTween<float, AxisChannel>>(target, duration, AxisChannel{channel, axis}, to);
}

// `duration` is used twice: Start stores it as the loop length, and the path maker gets it too, so
// that the swings fit the same time.
template <typename OffsetChannel>
Tween Shake(Transform& target, OffsetChannel channel, float duration, const glm::vec3& strength, int vibrato,
            float randomness, bool fadeOut) {
    // The seed is not known here; it arrives as an argument when the path is made. The capture
    // copies the vector behind the `strength` reference, which must not be held by reference: the
    // overloads with one float strength pass a temporary that dies when they return.
    return Start<OffsetPathTween<OffsetChannel>>(target, duration, channel, [=](std::uint64_t seed) {
        return MakeShakePath(strength, duration, vibrato, randomness, fadeOut, seed);
    });
}

// Built like Shake but with nothing random: the path maker ignores the seed it is handed, so equal
// arguments describe equal punches.
template <typename OffsetChannel>
Tween Punch(Transform& target, OffsetChannel channel, const glm::vec3& punch, float duration, int vibrato,
            float elasticity) {
    return Start<OffsetPathTween<OffsetChannel>>(
        target, duration, channel, [=](std::uint64_t) { return MakePunchPath(punch, duration, vibrato, elasticity); });
}

}  // namespace

// `to` becomes a distance only in ValueTween::Begin, once the delay has passed. Starting at x = 1
// with a target of 4, the change is 3; with `relative` set it is 4, ending at 5. A second
// Incremental loop of the first case runs from 4 to 7.
Tween Tweens::Move(Transform& target, const glm::vec3& to, float duration) {
    return Start<ValueTween<glm::vec3, ch::WorldPosition>>(target, duration, ch::WorldPosition{&target}, to);
}

Tween Tweens::MoveLocal(Transform& target, const glm::vec3& to, float duration) {
    return Start<ValueTween<glm::vec3, ch::LocalPosition>>(target, duration, ch::LocalPosition{&target}, to);
}

// Start value and change are plain floats here, so a MoveX and a MoveY on one transform each keep
// their own start and timing.
Tween Tweens::MoveX(Transform& target, float to, float duration) {
    return MoveAxis(target, ch::WorldPosition{&target}, 0, to, duration);
}
Tween Tweens::MoveY(Transform& target, float to, float duration) {
    return MoveAxis(target, ch::WorldPosition{&target}, 1, to, duration);
}
Tween Tweens::MoveZ(Transform& target, float to, float duration) {
    return MoveAxis(target, ch::WorldPosition{&target}, 2, to, duration);
}
// The local versions differ from the world ones only in the channel, so `to` is a coordinate
// within the parent.
Tween Tweens::MoveLocalX(Transform& target, float to, float duration) {
    return MoveAxis(target, ch::LocalPosition{&target}, 0, to, duration);
}
Tween Tweens::MoveLocalY(Transform& target, float to, float duration) {
    return MoveAxis(target, ch::LocalPosition{&target}, 1, to, duration);
}
Tween Tweens::MoveLocalZ(Transform& target, float to, float duration) {
    return MoveAxis(target, ch::LocalPosition{&target}, 2, to, duration);
}

Tween Tweens::Jump(Transform& target, const glm::vec3& to, float height, int jumps, float duration) {
    return Start<JumpTween<ch::WorldPosition>>(target, duration, ch::WorldPosition{&target}, to, height, jumps);
}

// The same kind as Jump, with `to` taken within the parent because of the channel.
Tween Tweens::JumpLocal(Transform& target, const glm::vec3& to, float height, int jumps, float duration) {
    return Start<JumpTween<ch::LocalPosition>>(target, duration, ch::LocalPosition{&target}, to, height, jumps);
}

// The mode is fixed when the tween is built. For an axis read as 350 degrees with a target of 10,
// Fast turns 20 degrees forward, while FastBeyond360 goes 340 degrees back.
Tween Tweens::Rotate(Transform& target, const glm::vec3& eulerTo, float duration, RotateMode mode) {
    return Start<EulerRotateTween<ch::WorldRotation>>(target, duration, ch::WorldRotation{&target}, eulerTo, mode);
}

Tween Tweens::RotateLocal(Transform& target, const glm::vec3& eulerTo, float duration, RotateMode mode) {
    return Start<EulerRotateTween<ch::LocalRotation>>(target, duration, ch::LocalRotation{&target}, eulerTo, mode);
}

// There is no RotateMode here because a quaternion names an orientation, not a number of turns. A
// full spin needs Rotate with FastBeyond360.
Tween Tweens::RotateQuaternion(Transform& target, const glm::quat& to, float duration) {
    return Start<QuaternionRotateTween<ch::WorldRotation>>(target, duration, ch::WorldRotation{&target}, to);
}

Tween Tweens::RotateLocalQuaternion(Transform& target, const glm::quat& to, float duration) {
    return Start<QuaternionRotateTween<ch::LocalRotation>>(target, duration, ch::LocalRotation{&target}, to);
}

// A uniform 2 becomes (2, 2, 2). The explicit glm::vec3 is what selects the other overload;
// passing the bare float would call this one again without end.
Tween Tweens::Scale(Transform& target, float uniformTo, float duration) {
    return Scale(target, glm::vec3(uniformTo), duration);
}

Tween Tweens::Scale(Transform& target, const glm::vec3& to, float duration) {
    return Start<ValueTween<glm::vec3, ch::LocalScale>>(target, duration, ch::LocalScale{&target}, to);
}

// One strength is spread over all three axes; pass a vector with a zero component to leave an axis
// out.
Tween Tweens::ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakePosition(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform& target, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Shake(target, ch::LocalPositionOffset{&target}, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& target, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
// Here each component of `strength` is in degrees, as the rotation offset channel takes angles.
Tween Tweens::ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Shake(target, ch::LocalRotationOffset{&target}, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& target, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return ShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& target, float duration, const glm::vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake(target, ch::LocalScaleOffset{&target}, duration, strength, vibrato, randomness, fadeOut);
}

// The three punches share one path maker, and only the offset channel decides whether `punch`
// means units, degrees or scale.
Tween Tweens::PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, ch::LocalPositionOffset{&target}, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, ch::LocalRotationOffset{&target}, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, ch::LocalScaleOffset{&target}, punch, duration, vibrato, elasticity);
}

namespace {

// Does not go through Start, since there is no transform to own the tween: `owner` keeps its
// default and the link set on the handle ties the tween's life to the object or component.
template <typename Owner>
Tween MakeFloat(Owner& owner, std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // Neither function runs here. The getter is first called from Begin, after the delay, and the
    // setter from each Apply, so whatever they capture must stay valid until the tween ends or is
    // dropped.
    auto state = std::make_shared<ValueTween<float, ch::Function<float>>>(
        ch::Function<float>{std::move(getter), std::move(setter)}, to);
    state->duration = duration;
    return TweenManager::Current().Add(std::move(state)).SetLink(owner);
}

// Colours are tweened as glm::vec4 because ValueTween needs addition, subtraction and scaling;
// alpha moves along with the rest. A red of 0.2 going to 1.0 is 0.6 at eased progress 0.5.
// ValueTween does not clamp, so an overshooting ease hands the channel components past the target.
template <typename Owner>
Tween MakeColor(Owner& owner, std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                float duration) {
    auto state = std::make_shared<ValueTween<glm::vec4, ch::ColorFunction>>(
        ch::ColorFunction{std::move(getter), std::move(setter)}, to.ToVec4());
    state->duration = duration;
    return TweenManager::Current().Add(std::move(state)).SetLink(owner);
}

}  // namespace

Tween Tweens::Float(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration) {
    return MakeFloat(owner, std::move(getter), std::move(setter), to, duration);
}

// The link goes to the component itself, so removing just that component also ends the tween, even
// if its object lives on.
Tween Tweens::Float(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration) {
    return MakeFloat(owner, std::move(getter), std::move(setter), to, duration);
}

Tween Tweens::ColorValue(GameObject& owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                         const Color& to, float duration) {
    return MakeColor(owner, std::move(getter), std::move(setter), to, duration);
}

Tween Tweens::ColorValue(Component& owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                         const Color& to, float duration) {
    return MakeColor(owner, std::move(getter), std::move(setter), to, duration);
}

// Tweens keeps no state of its own: the calls from here down go to the current manager, so counts,
// kills and time scale concern that manager's tweens alone.
int Tweens::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
int Tweens::Kill(const GameObject& target, bool complete) { return TweenManager::Current().Kill(target, complete); }
int Tweens::Kill(const Component& target, bool complete) { return TweenManager::Current().Kill(target, complete); }
bool Tweens::IsTweening(const GameObject& target) { return TweenManager::Current().IsTweening(target); }
int Tweens::ActiveCount() { return TweenManager::Current().ActiveCount(); }
void Tweens::SetTimeScale(float scale) { TweenManager::Current().SetTimeScale(scale); }
float Tweens::GetTimeScale() { return TweenManager::Current().GetTimeScale(); }

}  // namespace engine
