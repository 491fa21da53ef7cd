// The suspension wheel's parts: the friction curve's shape, signed slips, the brake, the visible pose, the load
// share, the ground hit; and the components loaded from a prefab.
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine::testing {
namespace {

// Checks the suspension wheel from a bare formula up to whole vehicles. The friction curve is
// evaluated alone, with no scene; the other tests build a box car or a prefab in the physics
// scene, set torque, steering, brake or centre of mass, step the world and read the result through
// the wheel's getters. Expected numbers come from closed formulas or the car's geometry, and the
// tolerances leave room for stepping and settling. The getter and prefab tests also read before
// any step.
TEST(WheelFrictionCurveTest, RisesToTheExtremumEasesToTheAsymptoteAndStaysFlat) {
    const WheelFrictionCurve curve{0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_NEAR(curve.Evaluate(0.1f), 0.6875f, 1e-5f);  // 1.5·t - 0.5·t³ at t = 0.5
    EXPECT_NEAR(curve.Evaluate(0.2f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.875f, 1e-5f);   // halfway down the smoothstep
    EXPECT_NEAR(curve.Evaluate(0.8f), 0.75f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(3.0f), 0.75f, 1e-6f);
    // The curve takes the size of the slip and drops its sign, so the force's direction has to
    // come from elsewhere.
    EXPECT_EQ(curve.Evaluate(-0.1f), curve.Evaluate(0.1f));
    // Zero slope at the extremum from both sides and at the asymptote; rising before, falling after.
    const float h = 1e-4f;
    // The cubic falls away from the peak by about 1.5·(h / 0.2)² = 3.75e-7, a slope near 0.004
    // over h, which 0.02 allows; a straight rise to the peak would give 5.
    EXPECT_NEAR((curve.Evaluate(0.2f) - curve.Evaluate(0.2f - h)) / h, 0.0f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(0.2f + h) - curve.Evaluate(0.2f)) / h, 0.0f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(0.8f) - curve.Evaluate(0.8f - h)) / h, 0.0f, 0.02f);
    for (float s = 0.0f; s < 0.2f; s += 0.01f) EXPECT_LT(curve.Evaluate(s), curve.Evaluate(s + 0.01f));
    for (float s = 0.21f; s < 0.79f; s += 0.01f) EXPECT_GT(curve.Evaluate(s), curve.Evaluate(s + 0.01f));
    WheelFrictionCurve soft = curve;
    // Stiffness scales the value and leaves the slip axis alone: the peak stays at slip 0.2 and
    // drops from 1.0 to 0.5, and Peak() includes the factor.
    soft.stiffness = 0.5f;
    EXPECT_NEAR(soft.Evaluate(0.2f), 0.5f, 1e-6f);
    EXPECT_NEAR(soft.Peak(), 0.5f, 1e-6f);
}

class WheelTest : public PhysicsTest {};

TEST_F(WheelTest, SlipsAreSignedAndStayNearZeroAtRest) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    float largest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        for (WheelCollider* wheel : car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(wheel->GetGroundHit(hit));
            largest = std::max({largest, std::abs(hit.forwardSlip), std::abs(hit.sidewaysSlip)});
        }
    }
    EXPECT_LT(largest, 1e-3f);
    // Far more torque than grip spins the wheels: positive slip.
    car.SetMotor(3000.0f);
    Seconds(0.3f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.5f);
    // Locked while rolling: negative, close to -1.
    car.SetMotor(0.0f);
    // A second without torque lets the spinning wheels return to the road's speed, so that the
    // next slip comes from the brake.
    Seconds(1.0f);
    car.SetBrake(20000.0f);
    Seconds(0.1f);
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, -0.9f);
    // Sliding sideways to the right: positive sideways slip.
    car.SetBrake(0.0f);
    Seconds(3.0f);
    car.body->SetVelocity({3, 0, 0});
    Steps(1);
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.sidewaysSlip, 0.3f);
    EXPECT_NEAR(glm::dot(hit.sidewaysDir, glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
}

TEST_F(WheelTest, AWheelInTheAirSpinsUpAndABrakeStopsItWithoutRinging) {
    BoxCar car = MakeCar({0, 5, 0});
    // This scene has no ground, and freezing the body keeps the car's fall and the torque's
    // reaction out of the wheel's spin.
    car.body->constraints = RigidbodyConstraints::FreezeAll;
    WheelCollider& wheel = *car.wheels[2];
    wheel.motorTorque = 100.0f;
    Seconds(0.5f);
    EXPECT_FALSE(wheel.IsGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    // Spin-up against the damping rate c: ω = (torque / c)·(1 - exp(-c·t / inertia)).
    const float inertia = 0.5f * wheel.mass * wheel.radius * wheel.radius;
    const float c = wheel.wheelDampingRate;
    const float expected = 100.0f / c * (1.0f - std::exp(-c * 0.5f / inertia));
    const float spin = wheel.GetRpm() * 2.0f * 3.14159265f / 60.0f;
    EXPECT_NEAR(spin, expected, 0.01f * expected);
    wheel.motorTorque = 0.0f;
    wheel.brakeTorque = 50.0f;
    float previous = wheel.GetRpm();
    // The speed may fall but not cross zero: a brake applying its full torque in the last step
    // would overshoot into reverse and swing around zero. The exact zero after the loop requires a
    // stopped wheel, not a slow one.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        EXPECT_LE(wheel.GetRpm(), previous);
        EXPECT_GE(wheel.GetRpm(), 0.0f);
        previous = wheel.GetRpm();
    }
    EXPECT_EQ(wheel.GetRpm(), 0.0f);
}

TEST_F(WheelTest, TheVisibleWheelHangsSitsSteersAndTurns) {
    Ground();
    BoxCar car = MakeCar({0, 3, 0});
    Steps(1);
    glm::vec3 position;
    glm::quat rotation;
    car.wheels[0]->GetWorldPose(position, rotation);
    // After one step the body has dropped only about 4 mm, so the wheel hangs a full travel below
    // its starting height.
    EXPECT_NEAR(glm::length(position - glm::vec3(-0.8f, 3.0f - BoxCar::kTravel, 1.3f)), 0.0f, 0.02f);  // hanging
    Seconds(2.0f);
    car.wheels[0]->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, BoxCar::kRadius, 0.005f);  // sitting on the ground
    car.SetSteer(30.0f);
    car.wheels[0]->motorTorque = 50.0f;
    Steps(1);
    car.wheels[0]->GetWorldPose(position, rotation);
    const glm::vec3 axle = rotation * glm::vec3(1, 0, 0);
    // Steering by θ about +Y takes +X to (cos θ, 0, -sin θ), at 30° (0.866, 0, -0.5), hence the
    // minus on z.
    EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), 30.0f, 0.5f);  // the axle turns with the steering
    const glm::vec3 top = rotation * glm::vec3(0, 1, 0);
    // The second vector is the steered heading, (0.5, 0, 0.866). One step of torque turns the
    // wheel only a little, so its top leans towards the heading; turning backwards would make the
    // product negative.
    EXPECT_GT(glm::dot(top, glm::vec3(std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f)))), 0.0f)
        << "rolling forwards tips the top of the wheel forwards";
}

TEST_F(WheelTest, TheLoadShareFollowsTheCentreOfMass) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    car.body->centerOfMass = {0.0f, 0.2f, 0.65f};  // a quarter of the wheelbase forwards
    Seconds(2.0f);
    const float front = car.wheels[0]->GetSprungMass();
    const float rear = car.wheels[2]->GetSprungMass();
    EXPECT_NEAR(front + rear, BoxCar::kMass / 2.0f, 1.0f);
    // The axles stand at z = ±1.3, so the front share is (1.3 + 0.65) / 2.6 = 0.75 and the rear
    // 0.25, which also gives the force ratio of 3 below.
    EXPECT_NEAR(front, 0.75f * BoxCar::kMass / 2.0f, 2.0f);
    WheelHit frontHit;
    WheelHit rearHit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(frontHit));
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(rearHit));
    EXPECT_NEAR(frontHit.force / rearHit.force, 3.0f, 0.1f);
    EXPECT_EQ(frontHit.collider, scene->Find("Ground")->GetComponent<BoxCollider>());
    EXPECT_EQ(car.wheels[0]->GetAttachedRigidbody(), car.body);
}

// Getters read components and transforms as they stand: right after building, before the world has filed
// anything, they already answer, and the filing (with what it reports) is left to the step.
TEST_F(WheelTest, GettersAnswerBeforeTheFirstStepAndLeaveTheWorldAlone) {
    Ground();
    LogCapture log;
    // Index 7 points past the two vertices, so the world leaves this mesh out when it files it.
    // The log line written then shows when filing happened.
    scene->CreateGameObject("Broken")->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    car.body->centerOfMass = {0.0f, 0.2f, 0.65f};
    EXPECT_EQ(car.box->GetAttachedRigidbody(), car.body);
    EXPECT_EQ(car.wheels[0]->GetAttachedRigidbody(), car.body);
    const float front = car.wheels[0]->GetSprungMass();
    EXPECT_NEAR(front, 0.75f * BoxCar::kMass / 2.0f, 2.0f);
    EXPECT_NEAR(front + car.wheels[2]->GetSprungMass(), BoxCar::kMass / 2.0f, 1.0f);
    const glm::vec3 centre = car.root->GetTransform().TransformPoint(car.body->centerOfMass);
    EXPECT_NEAR(glm::length(car.body->GetWorldCenterOfMass() - centre), 0.0f, 1e-5f);
    EXPECT_EQ(car.body->GetVelocity(), glm::vec3(0.0f));
    EXPECT_FALSE(car.body->IsSleeping());
    EXPECT_EQ(log.Count("left out"), 0) << "a getter filed the world's colliders";
    Steps(1);
    EXPECT_EQ(log.Count("'Broken' left out"), 1);
    EXPECT_NEAR(car.wheels[0]->GetSprungMass(), front, 1e-3f) << "the same answer once filed";
}

TEST_F(WheelTest, TheSuspensionNeverPullsTheBodyDown) {
    Ground();
    // Wheels touching but less compressed than the spring's rest point: no force, the car falls freely.
    BoxCar car = MakeCar({0, BoxCar::kRadius + BoxCar::kTravel - 0.02f, 0});
    Steps(1);
    for (WheelCollider* wheel : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        // The wheel is compressed by 2 cm, short of the rest point, where the spring by itself
        // would pull downwards; the exact zero shows that the force is cut off.
        EXPECT_EQ(hit.force, 0.0f);
    }
    EXPECT_NEAR(car.body->GetVelocity().y, -9.81f * kStep, 1e-3f);
}

TEST_F(WheelTest, PhysicsComponentsLoadFromAPrefab) {
    // The type names in the JSON have to be registered before the prefab is built from them.
    RegisterPhysicsComponents();
    const char* text = R"({"name": "Kart", "tag": "Player", "components": [
        {"type": "Rigidbody", "mass": 300, "centerOfMass": [0, -0.2, 0], "constraints": 112},
        {"type": "BoxCollider", "size": [1, 0.5, 2], "friction": 0.2}],
      "children": [{"name": "Wheel", "position": [0.5, 0, 0.8], "components": [
        {"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.15,
         "suspensionSpring": {"spring": 20000, "damper": 2000, "targetPosition": 0.4},
         "forwardFriction": {"extremumSlip": 0.25, "stiffness": 1.2}}]}]})";
    Result<std::shared_ptr<Prefab>> parsed = Prefab::Parse(text, "Kart");
    ASSERT_TRUE(parsed) << parsed.Failure().message;
    std::shared_ptr<Prefab> prefab = parsed.Take();
    GameObject* kart = Resources::Instantiate(*prefab, *scene);
    ASSERT_TRUE(kart);
    Rigidbody* body = kart->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->mass, 300.0f);
    // 112 in the JSON is 16 + 32 + 64, the mask that FreezeRotation stands for.
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(kart->GetComponent<BoxCollider>()->friction, 0.2f);
    WheelCollider* wheel = kart->GetTransform().GetChild(0)->GetGameObject().GetComponent<WheelCollider>();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->suspensionSpring.spring, 20000.0f);
    EXPECT_EQ(wheel->suspensionSpring.targetPosition, 0.4f);
    EXPECT_EQ(wheel->forwardFriction.extremumSlip, 0.25f);
    EXPECT_EQ(wheel->forwardFriction.asymptoteSlip, 0.8f);  // unnamed fields keep their defaults
    EXPECT_EQ(wheel->forwardFriction.stiffness, 1.2f);
    // The wheel's own object has no Rigidbody; the getter finds the one on its parent.
    EXPECT_EQ(wheel->GetAttachedRigidbody(), body);
    EXPECT_EQ(World().GetBodyCount(), 1);
}

}  // namespace
}  // namespace engine::testing
