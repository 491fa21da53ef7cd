// Ray casts against a Bullet world with the engine's filters: layer mask, triggers, one body left out.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

namespace engine {

struct BodyRecord;
struct ColliderRecord;

struct RayQuery {
    int layerMask = ~0;
    bool hitTriggers = false;
    const BodyRecord* ignoreBody = nullptr;  // a wheel's own car
};

struct RayQueryHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float fraction = 1.0f;  // along from..to
    ColliderRecord* collider = nullptr;
    const btCollisionObject* object = nullptr;
};

// The nearest accepted hit; a ray that starts inside a collider passes through that collider.
bool CastRayClosest(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, const RayQuery& query,
                    RayQueryHit& hit);
// One hit per accepted collider (its nearest), nearest first; `hits` is cleared first.
void CastRayAll(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, const RayQuery& query,
                std::vector<RayQueryHit>& hits);

}  // namespace engine
