// Base of the collider components: trigger flag, surface friction and bounciness, the body it belongs to.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

// What a collider component describes, in its object's local space; the world builds the physical shape from it.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, end to end
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* vertices = nullptr;  // mesh, local space
    const std::vector<int>* triangles = nullptr;       // mesh, three indices per triangle
};

// A collider joins the world while it is enabled on an active object. With a Rigidbody on its object or an
// ancestor it is part of that body (several make one compound body); without one it is static.
// Shape fields written after the collider joined the world take effect at Refresh() or when it is re-enabled.
class Collider : public Component {
public:
    bool isTrigger = false;   // reports crossings instead of colliding
    float friction = 0.6f;    // combined with the other surface by averaging
    float bounciness = 0.0f;  // 0 no bounce .. 1 full bounce, averaged like friction

    // The body this collider is part of as the hierarchy stands now (the nearest enabled Rigidbody on its object
    // or above), or null when it is static.
    [[nodiscard]] Rigidbody* GetAttachedRigidbody() const;
    void SetTrigger(bool value);
    void SetFriction(float value);
    void SetBounciness(float value);
    // Rebuilds the physical shape from the current fields.
    void Refresh();

    [[nodiscard]] virtual ColliderShape DescribeShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The fields every collider type shares, for the types' DescribeFields.
    template <typename T>
    static void DescribeColliderFields(FieldList<T>& fields) {
        fields.template Field<bool>("isTrigger", &T::isTrigger);
        fields.template Field<float>("friction", &T::friction);
        fields.template Field<float>("bounciness", &T::bounciness);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    ColliderRecord* record = nullptr;
};

}  // namespace engine
