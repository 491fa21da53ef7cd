// Static queries forwarded to the active scene's physics world.
#include "engine/physics/Physics.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Forwards ray and gravity calls to the physics world of the active scene, looked up afresh on
// each call. Queries never create a world: without a scene or a world they return no hit, an empty
// list or the default gravity.
PhysicsWorld* ActiveWorld() {
    Scene* scene = SceneManager::Get().GetActiveScene();
    return scene ? scene->GetSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool hitTriggers) {
    PhysicsWorld* world = ActiveWorld();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, bool hitTriggers) {
    PhysicsWorld* world = ActiveWorld();
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers) : std::vector<RaycastHit>{};
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* world = ActiveWorld();
    // The same value a new world starts with, so the answer does not change when the world is
    // first created.
    return world ? world->GetGravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    Scene* scene = SceneManager::Get().GetActiveScene();
    // Unlike the queries, this adds a world if the scene has none, so the new gravity has
    // somewhere to be kept.
    if (scene) PhysicsWorld::Of(*scene).SetGravity(gravity);
}

}  // namespace engine
