// Convex sweeps of a compound body's parts along the step's motion.
#include "engine/physics/internal/SweptMotion.h"

#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {
namespace {

constexpr btScalar kGrazing = 0.01f;
// The body is left this far into the surface it met: Bullet's box-box test makes a full contact patch only for
// overlapping boxes, and the next step's solver then stops the body from that patch.
constexpr btScalar kOverlap = 0.02f;

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const btCollisionObject& self, const btVector3& motion) : body(self), move(motion) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &body && other->hasContactResponse() && ShouldMeet(&body, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? result.m_hitNormalLocal
                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Only surfaces the motion goes into, by more than a graze.
        if (n.dot(move) >= -kGrazing) return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            normal = n;
            hit = true;
        }
        return m_closestHitFraction;
    }

    bool hit = false;
    btVector3 normal{0, 0, 0};

private:
    const btCollisionObject& body;
    btVector3 move;
};

}  // namespace

void LimitSweptMotion(btDiscreteDynamicsWorld& world, BodyRecord& record) {
    btRigidBody& body = *record.body;
    const btCompoundShape& compound = *record.compound;
    const btTransform& from = record.preStepTransform;
    btTransform to = body.getWorldTransform();
    if ((to.getOrigin() - from.getOrigin()).length() <= record.sweepThreshold) return;
    bool moved = false;
    // A second pass catches a corner met by the corrected motion.
    for (int pass = 0; pass < 2; ++pass) {
        const btVector3 motion = to.getOrigin() - from.getOrigin();
        btScalar deepest = 0;
        btVector3 normal(0, 0, 0);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape* shape = compound.getChildShape(i);
            if (!shape->isConvex()) continue;
            const btTransform& local = compound.getChildTransform(i);
            SweepCallback callback(body, motion);
            world.convexSweepTest(static_cast<const btConvexShape*>(shape), from * local, to * local, callback);
            if (!callback.hit) continue;
            const btScalar into = (1 - callback.m_closestHitFraction) * -motion.dot(callback.normal);
            if (into > deepest) {
                deepest = into;
                normal = callback.normal;
            }
        }
        if (deepest <= kOverlap) break;
        to.setOrigin(to.getOrigin() + normal * (deepest - kOverlap));
        moved = true;
    }
    if (!moved) return;
    body.setWorldTransform(to);
    body.setInterpolationWorldTransform(to);
    world.updateSingleAabb(&body);
}

}  // namespace engine
