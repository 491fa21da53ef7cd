// Ray queries: the broadphase finds candidates; boxes and spheres (alone or in compounds) are intersected in
// closed form, other shapes by Bullet's exact GJK cast; one filtering callback decides what counts.
#include "engine/physics/internal/WorldQueries.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {
namespace {

// Hits at the very start of the ray come from a collider the ray starts in (or on); they are not reported.
constexpr btScalar kStartFraction = 1e-6f;

// Both casts share this filter. needsCollision throws out whole objects before their shapes are
// tested, and addSingleResult judges each hit that is left. When looking for the closest hit, each
// accepted hit lowers m_closestHitFraction, which cuts short the tests that follow; when
// collecting, it stays at its starting value of 1 so that farther colliders are still found.
class FilteredRayCallback : public btCollisionWorld::RayResultCallback {
public:
    FilteredRayCallback(const RayQuery& q, bool all, std::vector<RayQueryHit>* list, const btVector3& a,
                        const btVector3& b)
        : query(q), collectAll(all), hits(list), from(a), to(b) {
        // Bullet's default ray-versus-convex test is approximate (millimetres off on a large box: enough to make
        // a resting suspension jitter); the GJK cast is exact to float precision.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // An object whose owner names no single collider passes the trigger test here; Accepts then
    // decides hit by hit, once the collider is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectOwner owner = OwnerOf(object);
        if (query.ignoreBody && owner.body == query.ignoreBody) return false;
        if (!query.hitTriggers && owner.collider && owner.collider->isTrigger) return false;
        return true;
    }

    // The returned fraction is the limit for the rest of the cast, so a rejected hit must return
    // the old one. With triggers ignored, a trigger at 0.3 leaves the limit at 1 and a wall at 0.6
    // behind it is still found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* collider = ColliderOf(result.m_collisionObject, child);
        if (!Accepts(collider) || result.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        // Bullet hands over the normal in the object's frame or in world space depending on the
        // shape; the flag tells which, and only a local one may be rotated.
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
            // A ray can meet one collider several times, so the list keeps one entry for each.
            // Hits at 0.7 and then 0.4 on the same collider leave a single entry at 0.4, whatever
            // order they arrive in.
            auto same = std::find_if(hits->begin(), hits->end(), [&](const RayQueryHit& h) { return h.collider == collider; });
            if (same == hits->end()) {
                hits->push_back(hit);
            } else if (hit.fraction < same->fraction) {
                *same = hit;
            }
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction;  // keep going: every collider counts
        }
        // The comparison is strict, so of two hits at the same fraction the one reported first
        // stays.
        if (hit.fraction < m_closestHitFraction) {
            m_closestHitFraction = hit.fraction;
            m_collisionObject = result.m_collisionObject;
            closest = hit;
        }
        return m_closestHitFraction;
    }

    RayQueryHit closest;

private:
    // Runs on each hit rather than on each object, because the children of one compound can belong
    // to different colliders with their own layer and trigger setting.
    bool Accepts(const ColliderRecord* collider) const {
        if (!collider || !collider->collider) return false;
        if (query.ignoreBody && collider->body == query.ignoreBody) return false;
        if (!query.hitTriggers && collider->isTrigger) return false;
        const int layer = collider->collider->GetGameObject().layer;
        // Masking with 31 keeps the shift within the int: layer 3 tests bit 3 (value 8), and layer
        // 33 wraps round to bit 1.
        return (query.layerMask & (1 << (layer & 31))) != 0;
    }

    // Held by reference, so the caller's query has to outlive the callback.
    const RayQuery& query;
    bool collectAll;
    std::vector<RayQueryHit>* hits;
    btVector3 from;
    btVector3 to;
};

// Passes a compound child's index on with its hits (Bullet's own convex cast leaves it unset).
class ChildIndexCallback : public btCollisionWorld::RayResultCallback {
public:
    // Starts from the target's limit and flags, so Bullet's cast skips anything beyond the best
    // hit so far and keeps the exact GJK setting.
    ChildIndexCallback(btCollisionWorld::RayResultCallback& target, int index) : user(target), child(index) {
        m_closestHitFraction = user.m_closestHitFraction;
        m_flags = user.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        // The info lives on this stack frame, so the target may read it only during the call. Info
        // that Bullet has already filled in is left alone.
        if (!result.m_localShapeInfo) result.m_localShapeInfo = &info;
        const btScalar answer = user.addSingleResult(result, normalInWorldSpace);
        // The target may have rejected the hit or lowered its limit; copying the limit back keeps
        // the two in step for the rest of this cast.
        m_closestHitFraction = user.m_closestHitFraction;
        return answer;
    }

private:
    btCollisionWorld::RayResultCallback& user;
    int child;
};

// Where the segment from..to enters the box (half extents, in the box's frame); false when it misses or starts
// inside.
bool RayBox(const btTransform& frame, const btVector3& halfExtents, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    // The inverse transposes the basis, so the frame must be a pure rotation and translation,
    // without scale.
    const btTransform toLocal = frame.inverse();
    const btVector3 p = toLocal * from;
    const btVector3 d = toLocal.getBasis() * (to - from);
    // The interval starts as the whole segment, 0 to 1, and each axis narrows it to the part
    // between its two faces. With half extent 1 and x running from -5 to 5, near is 0.4 and far
    // 0.6, so the ray enters at 0.4 through the -x face.
    btScalar enter = 0;
    btScalar leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces would divide by almost zero. It misses if it runs
        // outside them; otherwise this axis sets no limit.
        if (btFabs(d[i]) < 1e-12f) {
            if (btFabs(p[i]) > halfExtents[i]) return false;
            continue;
        }
        btScalar near = (-halfExtents[i] - p[i]) / d[i];
        btScalar far = (halfExtents[i] - p[i]) / d[i];
        btScalar face = -1;
        // Moving in the negative direction meets the positive face first, so the two distances
        // swap and the normal's sign flips.
        if (near > far) {
            std::swap(near, far);
            face = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            side = face;
        }
        leave = std::min(leave, far);
        // Entering one pair of faces after leaving another is a miss: 0.6 to 0.8 on x with 0.1 to
        // 0.3 on y never overlap. Boxes behind the start or past the end also fail here.
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside (or the segment has no length)
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = frame.getBasis() * local;
    return true;
}

// Solves a*t*t + 2*b*t + c = 0 for the point at distance radius from the centre and takes the
// smaller root, the entry. For radius 1 at the origin and x from -5 to 5: a = 100, b = -50, c =
// 24, disc = 100, so t = (50 - 10) / 100 = 0.4.
bool RaySphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    const btVector3 m = from - centre;
    const btScalar a = d.length2();
    const btScalar c = m.length2() - radius * radius;
    if (a <= 0 || c <= 0) return false;  // no length, or starting inside
    const btScalar b = m.dot(d);
    const btScalar disc = b * b - a * c;
    // The start is known to be outside, so a positive b means the ray is heading away from the
    // centre; a negative disc means its line passes the sphere by.
    if (b > 0 || disc < 0) return false;
    const btScalar t = (-b - btSqrt(disc)) / a;
    if (t > 1) return false;
    fraction = t;
    normal = (m + d * t) / radius;
    return true;
}

// Tests one shape (a compound's child, or the object's own shape) and reports a hit to the callback.
void TestShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& frame, int child,
               const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
    btScalar fraction = 1;
    btVector3 normal(0, 0, 0);
    bool hit = false;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        hit = RayBox(frame, box.getHalfExtentsWithMargin(), from, to, fraction, normal);
    } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        hit = RaySphere(frame.getOrigin(), sphere.getRadius(), from, to, fraction, normal);
    } else {
        // A ray has no orientation, so both ends get the identity rotation and only their origins
        // matter.
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        if (child < 0) {
            btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object), &shape, frame, callback);
        } else {
            ChildIndexCallback indexed(callback, child);
            btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object), &shape, frame, indexed);
        }
        return;
    }
    // The closed forms know nothing of earlier hits, so the limit is applied here. A hit exactly
    // at the limit is dropped, including one at the very end of the segment.
    if (!hit || fraction >= callback.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    // Without a child index the info stays null, which addSingleResult reads as -1, the object's
    // own shape. The normal is already in world space, hence the true below.
    btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, normal, fraction);
    callback.addSingleResult(result, true);
}

// The broadphase's candidates along the ray, each tested against its shapes.
class CandidateCallback : public btBroadphaseRayCallback {
public:
    // Fills in the fields the broadphase reads for its bounding box tests. The direction is unit
    // length, so m_lambda_max is the segment's length in world units, not a fraction. The two ends
    // must differ, or normalising fails; Cast makes sure of that.
    CandidateCallback(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& target)
        : from(a), to(b), callback(target) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (callback.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& frame = object->getWorldTransform();
        if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // Child transforms are relative to the compound, so the object's world transform
                // goes on the left.
                TestShape(*object, *compound.getChildShape(i), frame * compound.getChildTransform(i), i, from, to, callback);
            }
        } else {
            TestShape(*object, shape, frame, -1, from, to, callback);
        }
        return true;
    }

private:
    btVector3 from;
    btVector3 to;
    btCollisionWorld::RayResultCallback& callback;
};

void Cast(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
          btCollisionWorld::RayResultCallback& callback) {
    if ((to - from).length2() <= 0) return;
    CandidateCallback candidates(from, to, callback);
    // Bullet's own const ray test walks the same broadphase; its rayTest is merely not marked const.
    const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(from, to, candidates);
}

}  // namespace

// On a miss the caller's hit is left as it was.
bool CastRayClosest(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, const RayQuery& query,
                    RayQueryHit& hit) {
    const btVector3 a = ToBullet(from);
    const btVector3 b = ToBullet(to);
    FilteredRayCallback callback(query, false, nullptr, a, b);
    Cast(world, a, b, callback);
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
    Cast(world, a, b, callback);
    // The broadphase hands over objects in no promised order of distance, so the order is made
    // here, after the whole cast.
    std::sort(hits.begin(), hits.end(), [](const RayQueryHit& x, const RayQueryHit& y) { return x.fraction < y.fraction; });
}

}  // namespace engine
