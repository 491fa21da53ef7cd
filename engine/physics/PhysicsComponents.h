// Registers the physics component types with the component registry, so prefabs can name them.
#pragma once

namespace engine {

// Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, WheelCollider. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
