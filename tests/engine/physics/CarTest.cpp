// The 1,200 kg box car on four suspension wheels: settling, holding on a slope, pulling away, braking, turning.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace engine::testing {
namespace {

constexpr float kG = 9.81f;
constexpr float kStaticSag = BoxCar::kMass * kG / (4.0f * BoxCar::kSpring);  // m·g / 4k

class CarTest : public PhysicsTest {};

TEST_F(CarTest, SettlesToTheStaticLoadWithoutJitterOrCreep) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight() + 0.05f, 0});
    Seconds(2.0f);
    for (WheelCollider* wheel : car.wheels) {
        ASSERT_TRUE(wheel->IsGrounded());
        const float beyondTarget = wheel->GetCompression() - 0.5f * BoxCar::kTravel;
        EXPECT_NEAR(beyondTarget, kStaticSag, 0.1f * kStaticSag) << wheel->GetGameObject().name;
        EXPECT_NEAR(wheel->GetSprungMass(), BoxCar::kMass / 4.0f, 1.0f);
    }
    const glm::vec3 settled = car.Position();
    float fastest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        fastest = std::max(fastest, glm::length(car.body->GetVelocity()));
    }
    std::printf("settled: drift over 10 s %.6f m, fastest %.6f m/s\n", glm::length(car.Position() - settled), fastest);
    EXPECT_LT(glm::length(car.Position() - settled), 1e-3f);
    EXPECT_LT(fastest, 1e-3f);
}

TEST_F(CarTest, StiffSpringsOnALightCarStayStable) {
    // 150,000 N/m on 100 kg corners: far beyond what an explicit spring survives at 0.02 s.
    Ground();
    BoxCar car = MakeCar({0, 1.0f, 0});
    car.body->mass = 400.0f;
    for (WheelCollider* wheel : car.wheels) wheel->suspensionSpring = {150000.0f, 500.0f, 0.5f};
    float fastest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        if (i > 100) fastest = std::max(fastest, glm::length(car.body->GetVelocity()));
    }
    EXPECT_LT(fastest, 0.05f);
    const float sag = 400.0f * kG / (4.0f * 150000.0f);
    for (WheelCollider* wheel : car.wheels) EXPECT_NEAR(wheel->GetCompression() - 0.1f, sag, 0.2f * sag);
}

TEST_F(CarTest, BrakedCarHoldsOnATenDegreeSlope) {
    const glm::quat slope = glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0));  // rises towards +Z
    Ground(slope);
    BoxCar car = MakeCar(slope * glm::vec3(0, BoxCar::RestHeight(), 0), slope);
    car.SetBrake(1500.0f);
    Seconds(0.5f);
    const glm::vec3 start = car.Position();
    Seconds(10.0f);
    const float moved = glm::length(car.Position() - start);
    std::printf("slope hold: moved %.5f m in 10 s\n", moved);
    EXPECT_LT(moved, 0.02f);
    // Released, it rolls back down: the slope is real.
    car.SetBrake(0.0f);
    Seconds(2.0f);
    EXPECT_LT(glm::dot(car.Position() - start, slope * glm::vec3(0, 0, 1)), -1.0f);
}

TEST_F(CarTest, MotorTorqueAcceleratesAsForceOverMass) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    Seconds(1.0f);
    car.SetMotor(300.0f);
    float largestSlip = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        WheelHit hit;
        ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
        if (i > 5) largestSlip = std::max(largestSlip, hit.forwardSlip);
        EXPECT_GE(hit.forwardSlip, 0.0f);
    }
    const float expected = 3.0f * (4.0f * 300.0f / BoxCar::kRadius) / BoxCar::kMass;
    const float speed = glm::dot(car.body->GetVelocity(), car.Forward());
    std::printf("acceleration: %.3f m/s after 3 s (F/m gives %.3f), largest slip %.3f\n", speed, expected, largestSlip);
    EXPECT_NEAR(speed, expected, 0.2f * expected);
    EXPECT_LT(largestSlip, 0.1f);
    EXPECT_GT(car.wheels[0]->GetRpm(), 0.0f);
    EXPECT_NEAR(car.wheels[0]->GetRpm() * 2.0f * 3.14159265f / 60.0f * BoxCar::kRadius, speed, 0.1f * speed);
}

// Drives up to 50 km/h, then brakes with `torque` on every wheel; returns the stopping distance.
// Drives up to 50 km/h within the tyres' grip, then brakes; reports the friction coefficient the stopping
// distance stands for, how far the car rocked back once stopped, and its speed at the end.
class BrakingTest : public CarTest {
public:
    struct Stop {
        float friction = 0.0f;
        float rockedBack = 0.0f;
        float finalSpeed = 0.0f;
    };
    // Front wheels get `front`, rear wheels `rear`, reached linearly over `ramp` seconds; the distance counts from
    // the moment the full torque is on.
    Stop Brake(BoxCar& car, float front, float rear, float ramp) {
        car.SetMotor(500.0f);
        while (glm::dot(car.body->GetVelocity(), car.Forward()) < 50.0f / 3.6f) Steps(1);
        car.SetMotor(0.0f);
        const int rampSteps = static_cast<int>(ramp / kStep + 0.5f);
        for (int i = 1; i <= rampSteps; ++i) {
            const float share = static_cast<float>(i) / static_cast<float>(rampSteps);
            car.wheels[0]->brakeTorque = car.wheels[1]->brakeTorque = front * share;
            car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = rear * share;
            Steps(1);
        }
        car.wheels[0]->brakeTorque = car.wheels[1]->brakeTorque = front;
        car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = rear;
        const float v = glm::dot(car.body->GetVelocity(), car.Forward());
        const glm::vec3 start = car.Position();
        float furthest = 0.0f;
        float along = 0.0f;
        for (int i = 0; i < 400; ++i) {
            Steps(1);
            along = glm::dot(car.Position() - start, car.Forward());
            furthest = std::max(furthest, along);
        }
        Stop stop;
        stop.friction = v * v / (2.0f * kG * furthest);
        stop.rockedBack = furthest - along;
        stop.finalSpeed = glm::length(car.body->GetVelocity());
        std::printf("braking %.0f/%.0f N·m from %.2f m/s: %.2f m, friction %.2f, rocked back %.4f m\n", front, rear, v,
                    furthest, stop.friction, stop.rockedBack);
        return stop;
    }
};

TEST_F(BrakingTest, FullBrakingStopsAsFrictionOfAboutOneWithoutReversing) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    Seconds(0.5f);
    // Torques that keep every tyre just under its peak once the load has moved forwards (front 1,300, rear 550).
    const Stop stop = Brake(car, 1300.0f, 550.0f, 0.2f);
    EXPECT_GT(stop.friction, 0.85f);
    EXPECT_LT(stop.friction, 1.1f);
    EXPECT_LT(stop.rockedBack, 0.01f);  // the body pitches back on its springs; the wheels do not roll back
    EXPECT_LT(stop.finalSpeed, 1e-3f);
}

TEST_F(BrakingTest, LockedWheelsSlideOnTheCurvesAsymptoteAndStop) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    Seconds(0.5f);
    const Stop stop = Brake(car, 20000.0f, 20000.0f, 0.0f);
    EXPECT_NEAR(stop.friction, 0.75f, 0.08f);
    EXPECT_LT(stop.rockedBack, 0.01f);
    EXPECT_LT(stop.finalSpeed, 1e-3f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.05f);  // at rest the slip is small, not flipping
    EXPECT_EQ(car.wheels[0]->GetRpm(), 0.0f);
}

TEST_F(CarTest, TurnsOnTheKinematicRadiusAtLowSpeed) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    Seconds(0.5f);
    car.SetSteer(30.0f);
    const float target = 10.0f / 3.6f;
    float yawRate = 0.0f;
    float speed = 0.0f;
    for (int i = 0; i < 600; ++i) {
        speed = glm::length(car.body->GetVelocity());
        car.SetMotor(std::clamp(800.0f * (target - speed), -500.0f, 500.0f));
        Steps(1);
        yawRate = car.body->GetAngularVelocity().y;
    }
    EXPECT_NEAR(speed, target, 0.2f);
    EXPECT_GT(yawRate, 0.0f);  // steering right turns right (clockwise seen from above: +Y yaw)
    const float radius = speed / yawRate;
    const float expected = BoxCar::kWheelbase / std::tan(glm::radians(30.0f));
    std::printf("turning radius %.2f m (wheelbase / tan 30° = %.2f)\n", radius, expected);
    EXPECT_NEAR(radius, expected, 0.25f * expected);
}

// Pausing as the level does: every axis frozen and the body's collider hidden; releasing brings it back.
TEST_F(CarTest, PausedCarStaysPutAndResumesDriving) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    car.SetMotor(400.0f);
    Seconds(1.0f);
    car.body->SetConstraints(RigidbodyConstraints::FreezeAll);
    car.box->GetGameObject().SetActive(false);
    const glm::vec3 paused = car.Position();
    Seconds(1.0f);
    EXPECT_NEAR(glm::length(car.Position() - paused), 0.0f, 1e-5f);
    car.body->SetConstraints(RigidbodyConstraints::None);
    car.box->GetGameObject().SetActive(true);
    Seconds(1.0f);
    EXPECT_GT(glm::dot(car.Position() - paused, car.Forward()), 1.0f);
    EXPECT_NEAR(car.Position().y, BoxCar::RestHeight(), 0.05f);
}

// Parks the car the way a parking slot does: kinematic from inside the contact handler.
class ParkingSlot : public Component {
public:
    int parked = 0;
    void OnCollisionEnter(const Collision& collision) override {
        if (!collision.gameObject->CompareTag("Player")) return;
        if (auto* body = collision.gameObject->GetComponentInParent<Rigidbody>()) body->SetKinematic(true);
        ++parked;
    }
};

TEST_F(CarTest, AContactHandlerCanMakeTheCarKinematicAndItFreezesWhereItStands) {
    Ground();
    GameObject* slot = StaticBox("Slot", {0, 0.5f, 8}, {3, 1, 0.5f});
    auto* parking = slot->AddComponent<ParkingSlot>();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    car.SetMotor(300.0f);
    for (int i = 0; i < 200 && parking->parked == 0; ++i) Steps(1);
    ASSERT_EQ(parking->parked, 1);
    const glm::vec3 parked = car.Position();
    Seconds(1.0f);
    EXPECT_NEAR(glm::length(car.Position() - parked), 0.0f, 1e-5f);
    EXPECT_EQ(glm::length(car.body->GetVelocity()), 0.0f);
    EXPECT_EQ(parking->parked, 1);
}

TEST_F(CarTest, AContinuousForceActsOverOneStep) {
    Ground();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), 0});
    Seconds(1.0f);
    car.body->AddForce({0, 200000, 0});  // a mine's blast: 200,000 N × 0.02 s / 1,200 kg = 3.3 m/s up
    Steps(1);
    EXPECT_NEAR(car.body->GetVelocity().y, 200000.0f * kStep / BoxCar::kMass, 0.3f);
    Seconds(0.2f);
    EXPECT_GT(car.Position().y, BoxCar::RestHeight() + 0.3f);
}

}  // namespace
}  // namespace engine::testing
