// Suspension as soft constraints, implicit tyre forces, axle brake, standstill anchors; all per step, no sub-steps.
#include "engine/physics/internal/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/TyreFriction.h"
#include "engine/physics/internal/WorldQueries.h"

namespace engine {
namespace {

constexpr float kMinSlipSpeed = 1.0f;      // m/s: slip denominators never fall below it
constexpr float kHoldSpeed = 0.1f;         // m/s: contacts slower than this may be held
constexpr float kHoldDelay = 0.1f;         // s below kHoldSpeed before the hold starts
constexpr float kHoldRelease = 0.05f;      // m: a held contact pushed this far away slides again
constexpr float kHoldBias = 0.2f;          // share of the anchor error taken back per step
// The wheels share one body, so each wheel's impulse changes the speed the others see; repeated
// passes let them settle on a joint answer.
constexpr int kSuspensionPasses = 8;
constexpr int kHoldPasses = 4;

// The body's velocities as the solver changes them, with the mobility Bullet will apply.
struct BodyState {
    glm::vec3 com{0.0f};
    glm::vec3 v{0.0f};
    glm::vec3 w{0.0f};
    glm::vec3 linearFactor{1.0f};
    glm::vec3 angularFactor{1.0f};
    float invMass = 0.0f;
    glm::mat3 invInertia{0.0f};

    [[nodiscard]] glm::vec3 VelocityAt(const glm::vec3& p) const { return v + glm::cross(w, p - com); }
    // How much an impulse of 1 along dir at p changes the velocity of p along dir.
    [[nodiscard]] float InverseMassAlong(const glm::vec3& p, const glm::vec3& dir) const {
        // Angular part of the response: the lever arm crossed with the direction, passed through
        // the inverse inertia. The factors take out locked axes, so a fully frozen direction gives
        // 0 and callers must check before dividing.
        const glm::vec3 rn = glm::cross(p - com, dir);
        return invMass * glm::dot(dir, linearFactor * dir) + glm::dot(rn, angularFactor * (invInertia * rn));
    }
    // Changes this copy only. WheelSolver::Solve hands the accumulated change to Bullet at the
    // end.
    void ApplyImpulse(const glm::vec3& p, const glm::vec3& impulse) {
        v += invMass * (linearFactor * impulse);
        w += angularFactor * (invInertia * glm::cross(p - com, impulse));
    }
};

// Working data of one wheel for one step. Cast fills the geometry, SolveSuspension the load,
// SolveTyre the tyre frame and hold bounds, and Record copies the results into the wheel's lasting
// state.
struct WheelContact {
    WheelCollider* wheel = nullptr;
    glm::vec3 origin{0.0f}, up{0.0f}, forward{0.0f};
    float radius = 0.0f;
    float travel = 0.0f;
    bool grounded = false;
    glm::vec3 point{0.0f}, normal{0.0f}, apply{0.0f};
    float compression = 0.0f;
    // How far the ground reaches past full compression; above 0 it turns on the hard stop.
    float overTravel = 0.0f;
    const btCollisionObject* ground = nullptr;
    const btRigidBody* groundBody = nullptr;  // a moving ground; null for static ground
    ColliderRecord* groundCollider = nullptr;
    float invMassUp = 0.0f;
    // Running totals over the passes. Clamping the total instead of each correction lets a later
    // pass take back what an earlier one gave too much of.
    float springImpulse = 0.0f;
    float stopImpulse = 0.0f;
    float load = 0.0f;
    // Tyre frame and the standstill rows.
    glm::vec3 f{0.0f}, s{0.0f};
    // Slip denominators, fixed when the tyre is solved and used again by Record, so the reported
    // slip has the same scale as the solved one.
    float slipSpeedLong = kMinSlipSpeed;
    float slipSpeedLat = kMinSlipSpeed;
    bool holdLong = false;
    bool holdLat = false;
    float holdLongImpulse = 0.0f;
    float holdLatImpulse = 0.0f;
    // Largest impulse, in either direction, that a hold may apply during the step.
    float holdLongBound = 0.0f;
    float holdLatBound = 0.0f;
    glm::vec3 anchor{0.0f};
};

// Read from Bullet at each call, so it already contains the reactions pushed onto the ground
// earlier in the same solve.
glm::vec3 GroundVelocity(const WheelContact& c) {
    if (!c.groundBody) return glm::vec3(0.0f);
    return ToGlm(c.groundBody->getVelocityInLocalPoint(ToBullet(c.point) - c.groundBody->getCenterOfMassPosition()));
}

// Pushes a moving ground the other way (a car on a crate pushes the crate).
void ReactOnGround(const WheelContact& c, const glm::vec3& impulse) {
    // A ground body without inverse mass still lends its velocity to GroundVelocity but takes no
    // push.
    if (!c.groundBody || c.groundBody->getInvMass() <= 0) return;
    auto* ground = const_cast<btRigidBody*>(c.groundBody);
    // A sleeping body would not be moved by the step, so it is woken before it takes the impulse.
    ground->activate();
    ground->applyImpulse(ToBullet(-impulse), ToBullet(c.point) - ground->getCenterOfMassPosition());
}

// The solvers go through here so that body and ground receive equal and opposite impulses. The
// body takes its share at `apply`, the ground at the contact point.
void Push(BodyState& body, const WheelContact& c, const glm::vec3& impulse) {
    body.ApplyImpulse(c.apply, impulse);
    ReactOnGround(c, impulse);
}

// Radius, travel and force point offset share this one scale. A collapsed Y axis counts as 1, so
// the wheel keeps its size.
float WheelScale(const WheelCollider& wheel) {
    const float scale = std::abs(wheel.GetTransform().GetLossyScale().y);
    return scale > 1e-6f ? scale : 1.0f;
}

// Geometry that needs no ray, shared by Cast and WorldPose so that the simulated and the displayed
// wheel agree.
WheelContact Frame(const WheelCollider& wheel) {
    WheelContact c;
    const Transform& transform = wheel.GetTransform();
    const float scale = WheelScale(wheel);
    const glm::quat rotation = transform.GetRotation();
    c.origin = transform.TransformPoint(wheel.center);
    c.up = glm::normalize(rotation * glm::vec3(0, 1, 0));
    // Steering turns about the wheel's own up axis before the world rotation is applied, so it
    // swings `forward` and leaves `up` alone.
    const glm::quat steer = glm::angleAxis(glm::radians(wheel.steerAngle), glm::vec3(0, 1, 0));
    c.forward = glm::normalize(rotation * (steer * glm::vec3(0, 0, 1)));
    c.radius = std::max(wheel.radius * scale, 1e-3f);
    c.travel = std::max(wheel.suspensionDistance * scale, 0.0f);
    return c;
}

WheelContact Cast(const btDiscreteDynamicsWorld& world, const BodyRecord& body, WheelCollider& wheel) {
    WheelContact c = Frame(wheel);
    c.wheel = &wheel;
    RayQuery query;
    // The ray starts at the wheel's centre, often inside the car's own colliders, which must not
    // count as ground.
    query.ignoreBody = &body;
    RayQueryHit hit;
    const float length = c.travel + c.radius;
    if (!CastRayClosest(world, c.origin, c.origin - c.up * length, query, hit)) return c;
    // Travel 0.2 and radius 0.3 give a ray of 0.5. A hit at fraction 0.8 leaves raw = 0.1, all of
    // it compression; at 0.5 raw is 0.25, which splits into 0.2 compression and 0.05 over-travel.
    const float raw = length - hit.fraction * length;
    c.grounded = true;
    c.compression = std::clamp(raw, 0.0f, c.travel);
    c.overTravel = std::max(raw - c.travel, 0.0f);
    c.point = hit.point;
    // Turned to the wheel's side, so that later projections and the side direction keep their
    // sense.
    c.normal = glm::dot(hit.normal, c.up) < 0.0f ? -hit.normal : hit.normal;
    c.apply = c.point + c.up * (wheel.forceAppPointDistance * WheelScale(wheel));
    c.ground = hit.object;
    c.groundCollider = hit.collider;
    const btRigidBody* groundBody = btRigidBody::upcast(hit.object);
    c.groundBody = (groundBody && !groundBody->isStaticObject()) ? groundBody : nullptr;
    return c;
}

// Solves the springs of all wheels together by repeated correction, changing `body` as it goes. It
// has to run before the tyres, because the load it leaves behind sets how much friction they have.
void SolveSuspension(std::vector<WheelContact>& contacts, BodyState& body, float dt) {
    for (WheelContact& c : contacts) {
        // Positions do not change during the solve, so this holds for all passes. Wheels whose
        // body cannot move along `up` are skipped below, which also protects the division in the
        // hard stop.
        if (c.grounded) c.invMassUp = body.InverseMassAlong(c.apply, c.up);
    }
    for (int pass = 0; pass < kSuspensionPasses; ++pass) {
        for (WheelContact& c : contacts) {
            if (!c.grounded || c.invMassUp <= 0.0f) continue;
            const JointSpring& spring = c.wheel->suspensionSpring;
            const float k = std::max(spring.spring, 0.0f);
            const float d = std::max(spring.damper, 0.0f);
            // The spring rests at this much compression: 0.25 with a travel of 0.2 gives no spring
            // force at 0.05.
            const float target = std::clamp(spring.targetPosition, 0.0f, 1.0f) * c.travel;
            // Soft constraint: impulse = dt·(k·C_end - d·w_end), w the extension speed at the wheel.
            const float w = glm::dot(c.up, body.VelocityAt(c.apply) - GroundVelocity(c));
            const float gamma = dt * (k * dt + d);
            // Follows from putting w_end = w + invMassUp·delta into the constraint. With k =
            // 20000, d = 1000 and dt = 0.02, gamma is 28; compressed 0.1 past the target, at rest
            // and with invMassUp = 0.0025, the first delta is 40 / 1.07 = 37.4, a load of about
            // 1870 N. Taking the end speed keeps stiff springs stable without sub-steps.
            const float delta = (dt * k * (c.compression - target) - gamma * w - c.springImpulse) /
                                (1.0f + gamma * c.invMassUp);
            const float total = std::max(c.springImpulse + delta, 0.0f);  // never pulls the body down
            Push(body, c, c.up * (total - c.springImpulse));
            c.springImpulse = total;
            if (c.overTravel > 0.0f) {
                // Bottomed out: a hard stop that also takes back part of the overshoot.
                const float stopW = glm::dot(c.up, body.VelocityAt(c.apply) - GroundVelocity(c));
                // Aims for a small outward speed instead of none: 0.05 of over-travel at dt = 0.02
                // asks for 0.2 · 0.05 / 0.02 = 0.5 m/s.
                const float stopDelta = (kHoldBias * c.overTravel / dt - stopW) / c.invMassUp;
                const float stopTotal = std::max(c.stopImpulse + stopDelta, 0.0f);
                Push(body, c, c.up * (stopTotal - c.stopImpulse));
                c.stopImpulse = stopTotal;
            }
        }
    }
    // Impulse over the step becomes a force. The hard stop counts too, so a bottomed-out wheel
    // grips with all the weight it carries.
    for (WheelContact& c : contacts) c.load = c.grounded ? (c.springImpulse + c.stopImpulse) / dt : 0.0f;
}

float WheelInertia(const WheelCollider& wheel, float radius) {
    // A solid disc, ½·m·r². The floor keeps a massless wheel from dividing by zero in the spin
    // formulas.
    return std::max(0.5f * std::max(wheel.mass, 0.0f) * radius * radius, 1e-4f);
}

// Motor torque with the damping rate taken implicitly.
float DrivenSpin(const WheelCollider& wheel, float inertia, float dt) {
    const float damping = std::max(wheel.wheelDampingRate, 0.0f);
    // Dividing by the damping term, where an explicit step would subtract it, means damping alone
    // cannot turn the spin round: spin 10, inertia 1, damping 5 and dt = 0.02 give 10 / 1.1 =
    // 9.09.
    return (WheelSolver::StateOf(wheel).angularVelocity + dt * wheel.motorTorque / inertia) / (1.0f + dt * damping / inertia);
}

// The brake as axle friction on a free wheel: it stops the wheel or takes off what it can.
float BrakedSpin(float spin, float brakeImpulse, float inertia) {
    const float stop = brakeImpulse / inertia;
    if (std::abs(spin) <= stop) return 0.0f;
    return spin - (spin > 0.0f ? stop : -stop);
}

// Decides whether a wheel standing still is pinned to an anchor on the ground. Friction that
// depends on slip needs some slip to push back, so on a slope it would let the car creep; the
// anchor gives SolveHolds a position to return to.
void UpdateHold(WheelContact& c, WheelCollider& wheel, const glm::vec3& relative, float dt) {
    auto& sim = WheelSolver::StateOf(wheel);
    const float brake = std::max(wheel.brakeTorque, 0.0f);
    // The motor must beat the brake to count as driving. The small floor keeps an idle wheel
    // without a brake from counting.
    const bool drive = std::abs(wheel.motorTorque) > std::max(brake, 1e-3f);
    const glm::vec3 planar = relative - c.normal * glm::dot(c.normal, relative);
    const bool slow = !drive && glm::length(planar) < kHoldSpeed;
    if (!slow) {
        sim.holdTimer = 0.0f;
        sim.holding = false;
        return;
    }
    sim.holdTimer += dt;
    const btTransform& groundFrame = c.ground->getWorldTransform();
    // Another object underneath drops the old anchor but keeps the timer, so a wheel that has been
    // slow long enough is anchored to the new ground at once.
    if (sim.holding && sim.anchorGround != c.ground) sim.holding = false;
    if (!sim.holding) {
        // With steps of 0.04 s the anchor is set on the third slow step, at 0.12 s.
        if (sim.holdTimer < kHoldDelay) return;
        sim.holding = true;
        sim.anchorGround = c.ground;
        // Stored in the ground's own frame, so a moving platform carries the anchor along.
        sim.anchorLocal = ToGlm(groundFrame.inverse() * ToBullet(c.point));
    }
    c.anchor = ToGlm(groundFrame * ToBullet(sim.anchorLocal));
    const glm::vec3 error = c.point - c.anchor;
    // Only drift along the ground counts; suspension movement along the normal does not release
    // the hold. After a release this step falls back to ordinary friction.
    if (glm::length(error - c.normal * glm::dot(c.normal, error)) > kHoldRelease) {
        sim.holding = false;
        sim.holdTimer = 0.0f;
        return;
    }
    // Sideways the tyre holds without a brake, but rolling is held only by one, so a free wheel
    // can still roll away.
    c.holdLat = true;
    c.holdLong = brake > 0.0f;
}

// Rolling and sideways forces of one grounded wheel, and its new spin.
void SolveTyre(WheelContact& c, BodyState& body, float dt) {
    WheelCollider& wheel = *c.wheel;
    const float r = c.radius;
    const float inertia = WheelInertia(wheel, r);
    const float brakeImpulse = std::max(wheel.brakeTorque, 0.0f) * dt;
    // The brake is left out here, since how much of it is used depends on the tyre force found
    // below.
    const float spin = DrivenSpin(wheel, inertia, dt);

    c.f = c.forward - c.normal * glm::dot(c.normal, c.forward);
    // A wheel facing straight into the ground has no rolling direction; any direction along the ground will do.
    if (glm::length(c.f) < 1e-4f) c.f = glm::cross(c.normal, glm::vec3(1, 0, 0)) + glm::vec3(0, 0, 1e-3f);
    c.f = glm::normalize(c.f);
    c.s = glm::cross(c.normal, c.f);
    const glm::vec3 relative = body.VelocityAt(c.apply) - GroundVelocity(c);
    const float vLong = glm::dot(relative, c.f);
    const float vLat = glm::dot(relative, c.s);
    const float invF = body.InverseMassAlong(c.apply, c.f);
    const float invS = body.InverseMassAlong(c.apply, c.s);
    const float scale = dt * c.load;
    c.slipSpeedLong = std::max(std::max(std::abs(vLong), std::abs(spin * r)), kMinSlipSpeed);
    c.slipSpeedLat = std::max(std::abs(vLong), kMinSlipSpeed);
    UpdateHold(c, wheel, relative, dt);
    // A held wheel can pass on no more than the tyre's grip or the brake's torque at the rim. Load
    // 3000, peak 1, brake 600, radius 0.3 and dt = 0.02 give min(3000, 2000) · 0.02 = 40.
    c.holdLongBound = dt * std::min(c.load * wheel.forwardFriction.Peak(), std::max(wheel.brakeTorque, 0.0f) / r);
    c.holdLatBound = dt * c.load * wheel.sidewaysFriction.Peak();

    // Rolling: try the wheel held still by the brake, else the brake's full impulse against the spin.
    bool locked = false;
    float brakeSigned = 0.0f;
    float longImpulse = 0.0f;
    if (!c.holdLong && brakeImpulse > 0.0f) {
        // With the wheel stopped the slip is just -vLong, and only the body responds to the
        // impulse, hence invF alone.
        const float lockedImpulse = SolveTyreImpulse(wheel.forwardFriction, -vLong, invF, c.slipSpeedLong, scale, false);
        // The angular impulse the brake must supply to bring the wheel to rest against this tyre
        // force. If the brake has that much the wheel locks; otherwise it gives all it has in that
        // direction.
        const float needed = inertia * spin - lockedImpulse * r;
        if (std::abs(needed) <= brakeImpulse) {
            locked = true;
            longImpulse = lockedImpulse;
        } else {
            brakeSigned = needed > 0.0f ? brakeImpulse : -brakeImpulse;
        }
    }
    if (!c.holdLong && !locked) {
        const float slip = (spin - brakeSigned / inertia) * r - vLong;
        // A braked wheel may slow to zero but the brake never turns it back: its spin keeps the brake's sign,
        // which bounds the impulse (the falling curve would otherwise also allow a root with the wheel reversed).
        float least = 0.0f;
        float most = 3.0e38f;
        if (brakeSigned != 0.0f) {
            // With inertia 1, spin 10, brake impulse 4 and radius 0.5, the tyre may take (10 - 4)
            // / 0.5 = 12 before the wheel would reverse. At vLong = 1 the slip is 3 - 1 = 2, in
            // the brake's direction, so 12 becomes the upper limit. When the slip points the other
            // way, the tyre drives the spin up and the bound becomes a lower limit.
            const float bound = (slip > 0.0f ? 1.0f : -1.0f) * (inertia * spin - brakeSigned) / r;
            if ((brakeSigned > 0.0f) == (slip > 0.0f)) {
                most = std::max(bound, 0.0f);
            } else {
                least = std::max(bound, 0.0f);
            }
        }
        // A unit impulse slows the rim by r²/inertia and speeds up the body by invF, and both
        // reduce the slip.
        longImpulse = SolveTyreImpulse(wheel.forwardFriction, slip, r * r / inertia + invF, c.slipSpeedLong, scale,
                                       false, least, most);
    }
    float latImpulse = c.holdLat ? 0.0f
                                 : SolveTyreImpulse(wheel.sidewaysFriction, -vLat, invS, c.slipSpeedLat, scale, true);

    // Both forces together stay inside the ellipse of the curves' peaks.
    if (!c.holdLong && !c.holdLat) {
        // Shares of 0.9 and 0.8 give q = 1.45, so both shrink by 0.83 to about 0.75 and 0.66,
        // keeping the direction of the combined force. With a hold on, the held directions are
        // limited by their own bounds in SolveHolds.
        const float maxLong = scale * wheel.forwardFriction.Peak();
        const float maxLat = scale * wheel.sidewaysFriction.Peak();
        const float qLong = maxLong > 0.0f ? longImpulse / maxLong : 0.0f;
        const float qLat = maxLat > 0.0f ? latImpulse / maxLat : 0.0f;
        const float q = qLong * qLong + qLat * qLat;
        if (q > 1.0f) {
            const float shrink = 1.0f / std::sqrt(q);
            longImpulse *= shrink;
            latImpulse *= shrink;
        }
    }

    float newSpin = 0.0f;
    if (c.holdLong) {
        // Neither rolling branch ran, so longImpulse is still 0; SolveHolds supplies the force for
        // this wheel.
        newSpin = 0.0f;
    } else if (locked) {
        // The ellipse may have cut the tyre force the lock was based on, so the brake is checked
        // again; if it no longer suffices, the wheel turns with what is left.
        const float needed = inertia * spin - longImpulse * r;
        newSpin = std::abs(needed) <= brakeImpulse ? 0.0f : (spin - (longImpulse * r + (needed > 0.0f ? brakeImpulse : -brakeImpulse)) / inertia);
    } else {
        newSpin = spin - (longImpulse * r + brakeSigned) / inertia;
        // The same cut can break the bound set above, so a spin that crossed zero against the
        // brake is stopped at zero.
        if (brakeSigned != 0.0f && (newSpin > 0.0f) != (brakeSigned > 0.0f)) newSpin = 0.0f;
    }
    WheelSolver::StateOf(wheel).angularVelocity = newSpin;
    Push(body, c, c.f * longImpulse + c.s * latImpulse);
}

// Runs after all tyres, so the holds answer the velocity that the springs and sliding wheels have
// left. Passes are repeated because the held wheels pull on the same body.
void SolveHolds(std::vector<WheelContact>& contacts, BodyState& body, float dt) {
    for (int pass = 0; pass < kHoldPasses; ++pass) {
        for (WheelContact& c : contacts) {
            if (!c.grounded || (!c.holdLong && !c.holdLat)) continue;
            const glm::vec3 error = c.point - c.anchor;
            auto row = [&](const glm::vec3& dir, float& accumulated, float bound) {
                const float inv = body.InverseMassAlong(c.apply, dir);
                if (inv <= 0.0f) return;
                const float w = glm::dot(dir, body.VelocityAt(c.apply) - GroundVelocity(c));
                // Takes the drift back gradually: 0.01 m at dt = 0.02 asks for a return speed of
                // 0.1 m/s.
                const float goal = -kHoldBias * glm::dot(error, dir) / dt;
                // At the bound the contact gives way and drifts from its anchor, until UpdateHold
                // sees it past kHoldRelease and lets go.
                const float total = std::clamp(accumulated + (goal - w) / inv, -bound, bound);
                Push(body, c, dir * (total - accumulated));
                accumulated = total;
            };
            if (c.holdLong) row(c.f, c.holdLongImpulse, c.holdLongBound);
            if (c.holdLat) row(c.s, c.holdLatImpulse, c.holdLatBound);
        }
    }
}

// Has to run after the last impulse, since the reported slips use the final velocity of the body.
void Record(WheelContact& c, const BodyState& body, bool dynamic, float dt) {
    WheelCollider& wheel = *c.wheel;
    auto& sim = WheelSolver::StateOf(wheel);
    sim.grounded = c.grounded;
    sim.compression = c.compression;
    if (c.grounded) {
        WheelHit& hit = sim.hit;
        hit.point = c.point;
        hit.normal = c.normal;
        hit.forwardDir = c.f;
        hit.sidewaysDir = c.s;
        hit.collider = c.groundCollider ? c.groundCollider->collider : nullptr;
        if (dynamic) {
            const glm::vec3 relative = body.VelocityAt(c.apply) - GroundVelocity(c);
            hit.force = c.load;
            // Positive when the rim runs faster than the ground passes by, as under power;
            // negative under braking.
            hit.forwardSlip = (sim.angularVelocity * c.radius - glm::dot(relative, c.f)) / c.slipSpeedLong;
            hit.sidewaysSlip = std::atan(glm::dot(relative, c.s) / c.slipSpeedLat);
        } else {
            const JointSpring& spring = wheel.suspensionSpring;
            // A kinematic body takes no suspension solve, so the static spring force stands in for
            // the load, without damping.
            hit.force = std::max(spring.spring * (c.compression - spring.targetPosition * c.travel), 0.0f);
            hit.forwardSlip = 0.0f;
            hit.sidewaysSlip = 0.0f;
        }
    } else {
        // A wheel that leaves the ground must wait the full delay again before it is held.
        sim.holding = false;
        sim.holdTimer = 0.0f;
    }
    // Wrapping keeps the angle small enough for float precision on long drives; fmod keeps the
    // sign, so reverse gives negative angles.
    sim.spinAngle = std::fmod(sim.spinAngle + sim.angularVelocity * dt, glm::two_pi<float>());
}

}  // namespace

void WheelSolver::Solve(const btDiscreteDynamicsWorld& world, BodyRecord& record, float dt) {
    if (dt <= 0.0f || record.wheels.empty()) return;
    btRigidBody& rigid = *record.body;
    const bool dynamic = !record.appliedKinematic && rigid.getInvMass() > 0.0f;
    BodyState body;
    body.com = ToGlm(rigid.getCenterOfMassPosition());
    body.v = ToGlm(rigid.getLinearVelocity());
    body.w = ToGlm(rigid.getAngularVelocity());
    body.invMass = rigid.getInvMass();
    body.invInertia = ToGlm(rigid.getInvInertiaTensorWorld());
    body.linearFactor = ToGlm(rigid.getLinearFactor());
    body.angularFactor = ToGlm(rigid.getAngularFactor());
    if (dynamic) {
        // The velocity the step will start its integration from: this step's gravity and queued forces included,
        // so the springs answer the load they will actually carry.
        body.v += dt * (body.invMass * ToGlm(rigid.getTotalForce()) + body.linearFactor * ToGlm(rigid.getGravity()));
        // Bullet has already applied the locking factors to its accumulated force and torque, but
        // not to gravity, which is why only gravity is multiplied by one.
        body.w += dt * (body.invInertia * ToGlm(rigid.getTotalTorque()));
    }
    // Taken after the gravity and force prediction, so the difference handed back holds only the
    // wheels' impulses; otherwise the step would apply those forces twice.
    const glm::vec3 startV = body.v;
    const glm::vec3 startW = body.w;

    // Kept between calls for its capacity, one list per thread; it is cleared first, so no contact
    // carries over.
    static thread_local std::vector<WheelContact> contacts;
    contacts.clear();
    for (WheelCollider* wheel : record.wheels) contacts.push_back(Cast(world, record, *wheel));

    if (dynamic) SolveSuspension(contacts, body, dt);
    for (WheelContact& c : contacts) {
        WheelCollider& wheel = *c.wheel;
        const float inertia = WheelInertia(wheel, c.radius);
        // A wheel that touches without load has no grip and is treated below like one in the air.
        if (dynamic && c.grounded && c.load > 0.0f) {
            SolveTyre(c, body, dt);
        } else if (!dynamic && c.grounded) {
            // A kinematic car's wheels just roll with it.
            c.f = c.forward;
            c.s = glm::cross(c.normal, c.f);
            // Spin that matches the travel speed: 6 m/s on a radius of 0.3 gives 20 rad/s.
            StateOf(wheel).angularVelocity = glm::dot(body.VelocityAt(c.point), c.f) / c.radius;
        } else {
            StateOf(wheel).angularVelocity = BrakedSpin(DrivenSpin(wheel, inertia, dt), std::max(wheel.brakeTorque, 0.0f) * dt, inertia);
            c.f = c.forward;
            c.s = glm::cross(c.up, c.f);
        }
    }
    if (dynamic) SolveHolds(contacts, body, dt);
    for (WheelContact& c : contacts) Record(c, body, dynamic, dt);
    if (dynamic) {
        // Adds the change instead of writing body.v, which also contains the predicted gravity and
        // forces.
        rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBullet(body.v - startV));
        rigid.setAngularVelocity(rigid.getAngularVelocity() + ToBullet(body.w - startW));
    }
}

// Shares the body's mass among its wheels by their position around the centre of mass, from the
// geometry alone and without a simulation step.
float WheelSolver::SprungMass(const WheelCollider& wheel, const Rigidbody& body,
                              const std::vector<const WheelCollider*>& wheels) {
    const float mass = body.isKinematic ? body.mass : std::max(body.mass, 1e-3f);
    const size_t count = wheels.size();
    if (count <= 1) return mass;
    // Weights w_i = a + b·x_i + c·z_i (the smallest set) with Σw = m and no moment about the centre of mass.
    const Transform& transform = body.GetTransform();
    // Only the rotation is undone, so the distances stay in world units whatever the body's scale.
    const glm::quat toBody = glm::inverse(transform.GetRotation());
    const glm::vec3 center = transform.TransformPoint(body.centerOfMass);
    auto local = [&](const WheelCollider& w) { return toBody * (w.GetTransform().TransformPoint(w.center) - center); };
    glm::mat3 normal(0.0f);
    for (const WheelCollider* w : wheels) {
        const glm::vec3 p = local(*w);
        const glm::vec3 row(1.0f, p.x, p.z);
        normal += glm::outerProduct(row, row);
    }
    const glm::vec3 self = [&] {
        const glm::vec3 p = local(wheel);
        return glm::vec3(1.0f, p.x, p.z);
    }();
    // Wheels on one line, as on a two-wheeler, leave the matrix singular; the mass is then shared
    // equally.
    if (std::abs(glm::determinant(normal)) > 1e-6f) {
        // For 1000 kg on four wheels at x = ±1, with z = 1 in front and z = -2 behind, a = 277.8
        // and c = 55.6. Each front wheel carries 333 and each rear one 167, which add up to 1000
        // and balance about the centre.
        const glm::vec3 coefficients = glm::inverse(normal) * glm::vec3(mass, 0.0f, 0.0f);
        // A centre of mass far outside the wheels can give a negative weight, which is reported as
        // 0.
        return std::max(glm::dot(coefficients, self), 0.0f);
    }
    return mass / static_cast<float>(count);
}

void WheelSolver::WorldPose(const WheelCollider& wheel, glm::vec3& position, glm::quat& rotation) {
    const WheelContact c = Frame(wheel);
    // The wheel hangs below its origin by the unused travel: 0.2 of travel with 0.05 compressed
    // puts it 0.15 down. In the air it hangs at full travel. Compression and spin come from the
    // last Record.
    position = c.origin - c.up * (c.travel - (wheel.sim.grounded ? wheel.sim.compression : 0.0f));
    // Read from right to left: the wheel spins about its axle, is then steered, and last takes the
    // transform's rotation. In another order the axle would not follow the steering.
    rotation = wheel.GetTransform().GetRotation() *
               glm::angleAxis(glm::radians(wheel.steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(wheel.sim.spinAngle, glm::vec3(1, 0, 0));
}

}  // namespace engine
