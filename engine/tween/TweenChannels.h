// What a tween reads and writes: a transform's position, scale or rotation, one axis of them, or a getter/setter.
#pragma once

#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

namespace engine::tween_channels {

// The transform pointers below are read only while the tween's owner link (the transform's object) is alive.

struct LocalPosition {
    Transform* transform;
    [[nodiscard]] glm::vec3 Get() const { return transform->GetLocalPosition(); }
    void Set(const glm::vec3& value) const { transform->SetLocalPosition(value); }
};

struct WorldPosition {
    Transform* transform;
    [[nodiscard]] glm::vec3 Get() const { return transform->GetPosition(); }
    void Set(const glm::vec3& value) const { transform->SetPosition(value); }
};

struct LocalScale {
    Transform* transform;
    [[nodiscard]] glm::vec3 Get() const { return transform->GetLocalScale(); }
    void Set(const glm::vec3& value) const { transform->SetLocalScale(value); }
};

struct LocalRotation {
    Transform* transform;
    [[nodiscard]] glm::quat Get() const { return transform->GetLocalRotation(); }
    void Set(const glm::quat& value) const { transform->SetLocalRotation(value); }
};

struct WorldRotation {
    Transform* transform;
    [[nodiscard]] glm::quat Get() const { return transform->GetRotation(); }
    void Set(const glm::quat& value) const { transform->SetRotation(value); }
};

// One component of a vector channel; the other two are read afresh on every write, so other code (or another
// axis tween) may move them meanwhile.
template <typename Vector>
struct Axis {
    Vector vector;
    int axis;
    [[nodiscard]] float Get() const { return vector.Get()[axis]; }
    void Set(float value) const {
        glm::vec3 current = vector.Get();
        current[axis] = value;
        vector.Set(current);
    }
};

template <typename T>
struct Function {
    std::function<T()> get;
    std::function<void(T)> set;
    [[nodiscard]] T Get() const { return get(); }
    void Set(const T& value) const { set(value); }
};

// Colours blend as four floats.
struct ColorFunction {
    std::function<Color()> get;
    std::function<void(const Color&)> set;
    [[nodiscard]] glm::vec4 Get() const { return get().ToVec4(); }
    void Set(const glm::vec4& value) const { set(Color::FromVec4(value)); }
};

// Offsets from a captured base, for shakes and punches.
struct LocalPositionOffset {
    Transform* transform;
    glm::vec3 base{0.0f};
    void Capture() { base = transform->GetLocalPosition(); }
    void Apply(const glm::vec3& offset) const { transform->SetLocalPosition(base + offset); }
};

struct LocalScaleOffset {
    Transform* transform;
    glm::vec3 base{1.0f};
    void Capture() { base = transform->GetLocalScale(); }
    void Apply(const glm::vec3& offset) const { transform->SetLocalScale(base + offset); }
};

// The offset is Euler degrees about the object's own axes.
struct LocalRotationOffset {
    Transform* transform;
    glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};
    void Capture() { base = transform->GetLocalRotation(); }
    void Apply(const glm::vec3& offset) const { transform->SetLocalRotation(base * QuatFromEulerDegrees(offset)); }
};

}  // namespace engine::tween_channels
