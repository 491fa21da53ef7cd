// Transform maths and the hierarchy; world matrices are cached and invalidated down the tree.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Transforms live on the main thread; one counter per thread keeps test engines on other threads apart.
thread_local std::uint64_t anyWorldVersion = 0;

// Brings an angle into 0..360, with 360 itself excluded. fmod keeps the sign, so -90 stays -90 and
// then becomes 270, while 725 becomes 5.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Values a hair below 360 come from rounding of 0.
    if (wrapped >= 359.9995f) wrapped = 0.0f;
    return wrapped;
}

}  // namespace

// Degrees (0, 90, 0) give w = y = 0.7071, a yaw that turns +Z onto +X.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
    // Y * X * Z in closed form from the half angles (three sine/cosine pairs, no products of quaternions).
    const glm::vec3 half = glm::radians(degrees) * 0.5f;
    const float sx = std::sin(half.x), cx = std::cos(half.x);
    const float sy = std::sin(half.y), cy = std::cos(half.y);
    const float sz = std::sin(half.z), cz = std::cos(half.z);
    return glm::quat(cx * cy * cz + sx * sy * sz,  // w
                     sx * cy * cz + cx * sy * sz,  // x
                     cx * sy * cz - sx * cy * sz,  // y
                     cx * cy * sz - sx * sy * cz);  // z
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation) {
    // Inverse of Y * X * Z: read the rotation matrix's entries.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[col][row]; for R = Ry*Rx*Rz, R[2][1] (row 1, col 2) = -sin(x).
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin only answers -90..90, so a larger pitch comes back as an equivalent triple: (100, 0, 0)
    // reads as about (80, 180, 180).
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Both atan2 calls below take arguments scaled by cos(x), which fade to noise as x nears 90
    // degrees; the limit is met at about 89.2.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only a combination of yaw and roll can be recovered here: (90, 30, 10) reads back as
        // about (90, 20, 0), the same rotation.
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition = position;
    // Needed after every change to a local field; without it this transform and its descendants
    // would go on serving old cached matrices.
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // The matrix and the inverse rotations expect a unit quaternion, and normalizing here also
    // stops rounding from building up over repeated Rotate calls.
    localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale = scale;
    MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition = position;
    localRotation = glm::normalize(rotation);
    // One walk down the subtree serves both changes.
    MarkWorldDirty();
}

glm::vec3 Transform::GetLocalEulerAngles() const { return EulerDegreesFromQuat(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

// Rebuilds the matrix only when it is dirty, asking the parent first, which refreshes itself the
// same way. The result refers to the cache, so its contents change with a later rebuild. Although
// const, the call writes that cache.
const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (worldDirty) {
        // Scale applies first, then rotation, then translation. With scale 2, yaw 90 and position
        // (1, 0, 0), the point (0, 0, 1) goes to (0, 0, 2), (2, 0, 0) and then (3, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                          glm::scale(glm::mat4(1.0f), localScale);
        localToWorld = parent ? parent->GetLocalToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return localToWorld;
}

// Inverted anew on each call, and meaningful only while no scale on the way to the root is zero.
glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Transform::GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& position) {
    // The parent's full inverse is needed because its scale counts too: under a parent at (1, 0,
    // 0) with scale 2, world (5, 0, 0) becomes local (2, 0, 0).
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::GetRotation() const {
    // Built from the quaternions up the chain and not read from the matrix, whose axes also carry
    // scale.
    return parent ? glm::normalize(parent->GetRotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Solves parent * local = world for the local rotation.
    SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    if (parent) {
        SetLocalPositionAndRotation(parent->InverseTransformPoint(position), glm::inverse(parent->GetRotation()) * rotation);
    } else {
        SetLocalPositionAndRotation(position, rotation);
    }
}

glm::vec3 Transform::GetEulerAngles() const { return EulerDegreesFromQuat(GetRotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

// Multiplies scales per axis and ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniform scale.
glm::vec3 Transform::GetLossyScale() const { return parent ? parent->GetLossyScale() * localScale : localScale; }

glm::vec3 Transform::Forward() const { return glm::normalize(GetRotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Transform::Right() const { return glm::normalize(GetRotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Transform::Up() const { return glm::normalize(GetRotation() * glm::vec3(0, 1, 0)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Applies rotation only, so the length is kept whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return GetRotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(GetRotation()) * direction;
}

void Transform::Rotate(const glm::vec3& localDegrees) {
    // Multiplying on the right turns about the local axes; on the left it would turn about the
    // parent's.
    SetLocalRotation(localRotation * QuatFromEulerDegrees(localDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 from = GetPosition();
    const glm::vec3 direction = worldTarget - from;
    // A target within a millionth of a unit gives no usable direction to normalize, so the
    // rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    // glm::quatLookAt looks down -Z; our forward is +Z.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

// Only unlinks, keeping the other siblings' order. Local values and the dirty flag are left to the
// caller, as SetParent does.
void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // IsChildOf walks up from newParent. A cycle would make the matrix rebuild, MarkWorldDirty and
    // GetRoot run without end.
    if (!VELMORA_ASSERT(newParent != this && !(newParent && newParent->IsChildOf(*this)), "SetParent would make a cycle")) {
        return;
    }
    // Must be read before the link changes, since these getters go through the current parent.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            localPosition = parent->InverseTransformPoint(worldPosition);
            localRotation = glm::normalize(glm::inverse(parent->GetRotation()) * worldRotation);
            const glm::vec3 parentScale = parent->GetLossyScale();
            // Undoes GetLossyScale per axis: world 2 under a parent of 4 gives local 0.5.
            localScale = worldScale / parentScale;
        } else {
            localPosition = worldPosition;
            localRotation = worldRotation;
            localScale = worldScale;
        }
    }
    // Needed even when the local values are kept, because the new parent moves the world
    // placement. OnParentChanged comes last and so sees the finished state.
    MarkWorldDirty();
    gameObject->OnParentChanged();
}

Transform& Transform::GetRoot() {
    Transform* at = this;
    while (at->parent) at = at->parent;
    return *at;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent) return 0;
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions with this transform already taken out: moving A to 1 in A, B, C
    // gives B, A, C, and 99 puts it last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

// Each name is matched against direct children only, and the first match in sibling order is taken
// without going back to try a twin. An empty path returns this transform; a missing name gives
// null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children) {
            if (child->gameObject->name == part) {
                next = child;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

std::uint64_t Transform::GetAnyWorldVersion() { return anyWorldVersion; }

// Visits the children even when they are already dirty, because their versions must grow with each
// change for those comparing them.
void Transform::MarkWorldDirty() {
    ++anyWorldVersion;
    ++worldVersion;
    worldDirty = true;
    for (Transform* child : children) child->MarkWorldDirty();
}

}  // namespace engine
