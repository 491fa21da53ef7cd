// The one registration line per physics component type.
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

// Adds the physics component types to the shared component registry, each under a string equal to
// its class name. The string is separate from the C++ type, so renaming a class leaves its
// registered name as it was.
void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<WheelCollider>("WheelCollider");
}

}  // namespace engine
