// The ray callback shared by the closest-hit and all-hits queries.
#include "engine/physics/internal/WorldQueries.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {
namespace {

// Hits at the very start of the ray come from a collider the ray starts in (or on); they are not reported.
constexpr btScalar kStartFraction = 1e-6f;

class FilteredRayCallback : public btCollisionWorld::RayResultCallback {
public:
    FilteredRayCallback(const RayQuery& q, bool all, std::vector<RayQueryHit>* list, const btVector3& a,
                        const btVector3& b)
        : query(q), collectAll(all), hits(list), from(a), to(b) {
        // Bullet's default ray-versus-convex test is approximate (millimetres off on a large box: enough to make a
        // resting suspension jitter); the GJK cast is exact to float precision.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectOwner owner = OwnerOf(object);
        if (query.ignoreBody && owner.body == query.ignoreBody) return false;
        if (!query.hitTriggers && owner.collider && owner.collider->isTrigger) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* collider = ColliderOf(result.m_collisionObject, child);
        if (!Accepts(collider) || result.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RayQueryHit hit;
        hit.fraction = result.m_hitFraction;
        hit.point = ToGlm(from.lerp(to, result.m_hitFraction));
        hit.normal = ToGlm(normal.normalized());
        hit.collider = collider;
        hit.object = result.m_collisionObject;
        if (collectAll) {
            auto same = std::find_if(hits->begin(), hits->end(), [&](const RayQueryHit& h) { return h.collider == collider; });
            if (same == hits->end()) {
                hits->push_back(hit);
            } else if (hit.fraction < same->fraction) {
                *same = hit;
            }
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction;  // keep going: every collider counts
        }
        if (hit.fraction < m_closestHitFraction) {
            m_closestHitFraction = hit.fraction;
            m_collisionObject = result.m_collisionObject;
            closest = hit;
        }
        return m_closestHitFraction;
    }

    RayQueryHit closest;

private:
    bool Accepts(const ColliderRecord* collider) const {
        if (!collider || !collider->collider) return false;
        if (query.ignoreBody && collider->body == query.ignoreBody) return false;
        if (!query.hitTriggers && collider->isTrigger) return false;
        const int layer = collider->collider->GetGameObject().layer;
        return (query.layerMask & (1 << (layer & 31))) != 0;
    }

    const RayQuery& query;
    bool collectAll;
    std::vector<RayQueryHit>* hits;
    btVector3 from;
    btVector3 to;
};

}  // namespace

bool CastRayClosest(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, const RayQuery& query,
                    RayQueryHit& hit) {
    const btVector3 a = ToBullet(from);
    const btVector3 b = ToBullet(to);
    FilteredRayCallback callback(query, false, nullptr, a, b);
    world.rayTest(a, b, callback);
    if (!callback.hasHit() || !callback.closest.collider) return false;
    hit = callback.closest;
    return true;
}

void CastRayAll(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, const RayQuery& query,
                std::vector<RayQueryHit>& hits) {
    hits.clear();
    const btVector3 a = ToBullet(from);
    const btVector3 b = ToBullet(to);
    FilteredRayCallback callback(query, true, &hits, a, b);
    world.rayTest(a, b, callback);
    std::sort(hits.begin(), hits.end(), [](const RayQueryHit& x, const RayQueryHit& y) { return x.fraction < y.fraction; });
}

}  // namespace engine
