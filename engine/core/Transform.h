// An object's placement: local position, rotation and scale under an ordered parent/children hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& GetGameObject() const { return *gameObject; }

    // Local placement, relative to the parent.
    [[nodiscard]] const glm::vec3& GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    [[nodiscard]] const glm::quat& GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    [[nodiscard]] const glm::vec3& GetLocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& scale);
    // Euler angles in degrees, applied Z then X then Y (roll, pitch, yaw); reported in 0..360.
    [[nodiscard]] glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // World placement.
    [[nodiscard]] glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    [[nodiscard]] glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    [[nodiscard]] glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    [[nodiscard]] glm::vec3 GetLossyScale() const;
    [[nodiscard]] const glm::mat4& GetLocalToWorldMatrix() const;
    [[nodiscard]] glm::mat4 GetWorldToLocalMatrix() const;

    // Axes of the world placement: +Z forward, +X right, +Y up.
    [[nodiscard]] glm::vec3 Forward() const;
    [[nodiscard]] glm::vec3 Right() const;
    [[nodiscard]] glm::vec3 Up() const;
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& direction) const;
    [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    void Translate(const glm::vec3& worldOffset) { SetPosition(GetPosition() + worldOffset); }
    // Rotates by Euler degrees about the local axes (as a local post-rotation).
    void Rotate(const glm::vec3& localDegrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy. Re-parenting keeps the world placement when worldPositionStays is true.
    [[nodiscard]] Transform* GetParent() const { return parent; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] Transform& GetRoot();
    [[nodiscard]] int GetChildCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by a '/'-separated path of names, e.g. "Body/Wheels/FL".
    [[nodiscard]] Transform* Find(std::string_view path) const;

    // Grows whenever the world placement may have changed (own or an ancestor's change);
    // the physics layer compares it to notice moves made by game code.
    [[nodiscard]] std::uint64_t GetWorldVersion() const { return worldVersion; }
    // Grows whenever any transform of this thread may have moved; physics skips its per-collider scan while it
    // has not changed since the last scan.
    [[nodiscard]] static std::uint64_t GetAnyWorldVersion();

private:
    friend class Scene;
    void MarkWorldDirty();
    void DetachFromParent();

    GameObject* gameObject;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 localToWorld{1.0f};
    mutable bool worldDirty = false;
    std::uint64_t worldVersion = 0;
};

// Euler helpers shared by transforms, tweens and prefab fields (degrees, Z-X-Y order, 0..360).
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

}  // namespace engine
