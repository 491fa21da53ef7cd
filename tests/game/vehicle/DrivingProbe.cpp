// Temporary: prints how a car behaves, for tuning.
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "tests/game/vehicle/CarWorld.h"

namespace game::test {
namespace {

// Prints telemetry from a simulated car and asserts nothing, so its numbers are there to be read,
// not to pass or fail. Each test spawns a car through the CarWorld fixture, may change it from
// environment variables, then advances physics with Drive and prints between the steps. Drive's
// callback sets pedals or samples the body, while Print reads the car and its left-hand wheels
// afterwards.
class Probe : public CarWorld {
protected:
    void Print(const char* what) {
        engine::WheelHit hit;
        auto* fl = car->FLCollider->wheelCollider();
        auto* rl = car->RLCollider->wheelCollider();
        // The result is kept because slip has a meaning only with ground contact; without it the
        // line shows slip 0 and g0.
        bool g = fl->GetGroundHit(hit);
        std::printf("%s t %.2f v %.3f km/h fwd %.3f gear %d dir %d rpm %.0f clutch %.2f gas %.2f brk %.2f z %.3f | FL mt %.1f bt %.1f rpm %.1f slip %.3f g%d | RL mt %.1f bt %.1f rpm %.1f\n",
                    what, elapsed, SpeedKmh(), ForwardVelocity(), car->currentGear, car->direction, car->engineRPM,
                    car->clutchInput, car->_gasInput(), car->_brakeInput(), Position().z, fl->motorTorque,
                    fl->brakeTorque, fl->GetRpm(), g ? hit.forwardSlip : 0.f, g, rl->motorTorque, rl->brakeTorque,
                    rl->GetRpm());
    }
};

TEST_F(Probe, Brake) {
    // The CAR environment variable picks the template, so another car can be probed without
    // rebuilding; unset, it is Car2.
    Spawn(std::getenv("CAR") ? std::getenv("CAR") : "Car2");
    WaitForEngine();
    while (SpeedKmh() < 10.0f && elapsed < 30) Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) { c.gasInput = 1.0f; });
    // Thirty steps of 0.1 s give 3 s of full brake. A brake held past the standstill goes on to
    // engage reverse, so dir and fwd can turn negative in the later lines.
    for (int i = 0; i < 30; ++i) {
        Drive(0.1, [&](Valtro_CarControllerV3& c) { c.gasInput = 0; c.brakeInput = 1; });
        Print("brake");
    }
}

TEST_F(Probe, Still) {
    Spawn(std::getenv("CAR") ? std::getenv("CAR") : "Car2");
    for (int i = 0; i < 30; ++i) {
        Drive(0.25);
        Print("still");
    }
}

}  // namespace
}  // namespace game::test
namespace game::test {
namespace {
TEST_F(Probe, StillNoController) {
    Spawn(std::getenv("CAR") ? std::getenv("CAR") : "Car2");
    // Only the variable's presence counts: NOCTRL=0 disables the controller just as NOCTRL=1 does.
    if (std::getenv("NOCTRL")) car->SetEnabled(false);
    // COMZ supplies only z; x and y are replaced too, by 0 and 0.4. std::stof throws on text that
    // doesn't start with a number, which ends the test.
    if (std::getenv("COMZ")) body->SetCenterOfMass({0, 0.4f, std::stof(std::getenv("COMZ"))});
    for (int i = 0; i < 10; ++i) {
        Drive(0.75);
        Print("nc");
        auto* fl = car->FLCollider->wheelCollider();
        auto* rl = car->RLCollider->wheelCollider();
        engine::WheelHit h1, h2; fl->GetGroundHit(h1); rl->GetGroundHit(h2);
        std::printf("   comp FL %.4f RL %.4f force %.0f %.0f up %.4f %.4f %.4f  com %.3f %.3f %.3f\n", fl->GetCompression(), rl->GetCompression(), h1.force, h2.force,
            car->GetTransform().Up().x, car->GetTransform().Up().y, car->GetTransform().Up().z, body->centerOfMass.x, body->centerOfMass.y, body->centerOfMass.z);
    }
}
}  // namespace
}  // namespace game::test
namespace game::test {
namespace {
TEST_F(Probe, Bounce) {
    Spawn(std::getenv("CAR") ? std::getenv("CAR") : "Car2");
    if (std::getenv("NOCTRL")) car->SetEnabled(false);
    // The list holds pointers to the car's members, and all four wheels get the same damper, so
    // the axles can't be tuned apart here.
    if (std::getenv("DAMP")) for (auto* w : {&car->FLCollider, &car->FRCollider, &car->RLCollider, &car->RRCollider}) (*w)->wheelCollider()->suspensionSpring.damper = std::stof(std::getenv("DAMP"));
    if (std::getenv("FAP")) for (auto* w : {&car->FLCollider, &car->FRCollider, &car->RLCollider, &car->RRCollider}) (*w)->wheelCollider()->forceAppPointDistance = std::stof(std::getenv("FAP"));
    if (std::getenv("NOCCD")) body->continuousCollision = false;
    for (int s = 0; s < 12; ++s) {
        // The peaks start again at zero for each second, so a line shows whether the car is still
        // moving then, not what it did on landing.
        float vy = 0, vh = 0, wmax = 0;
        Drive(1.0, [&](Valtro_CarControllerV3&) {
            glm::vec3 v = body->GetVelocity();
            vy = std::max(vy, std::fabs(v.y));
            // Horizontal speed leaves out y, which keeps sliding apart from the suspension's
            // bouncing in vy.
            vh = std::max(vh, std::sqrt(v.x * v.x + v.z * v.z));
            wmax = std::max(wmax, glm::length(body->GetAngularVelocity()));
        });
        std::printf("t %.1f max vy %.4f vh %.4f w %.4f z %.4f y %.4f\n", elapsed, vy, vh, wmax, Position().z, Position().y);
    }
}
}  // namespace
}  // namespace game::test
namespace game::test {
namespace {
TEST_F(Probe, ReverseThenGas) {
    Spawn("Car2");
    WaitForEngine();
    // From a standstill, 3 s of brake engages reverse and drives backwards; the 3 s of gas that
    // follow first have to brake that motion.
    for (int i = 0; i < 12; ++i) { Drive(0.25, [](Valtro_CarControllerV3& c) { c.brakeInput = 1.0f; }); Print("rev"); }
    for (int i = 0; i < 12; ++i) { Drive(0.25, [](Valtro_CarControllerV3& c) { c.gasInput = 1.0f; }); Print("gas"); }
}
TEST_F(Probe, Roll) {
    Spawn("Car2");
    Drive(1.0);
    engine::Transform& t = car->GetTransform();
    // The 90 degrees about z lay the car on its side, so Up().y starts near 0, and the 1.2 lift
    // gives it room to turn without starting inside the ground.
    t.SetPositionAndRotation(t.GetPosition() + glm::vec3(0, 1.2f, 0), engine::QuatFromEulerDegrees({0, 30, 90}));
    // Up().y shows whether the car rights itself: near 1 is upright, near -1 is on its roof.
    for (int i = 0; i < 20; ++i) { Drive(0.1); std::printf("t %.1f up %.3f %.3f %.3f pos %.2f %.2f %.2f reset %.2f\n", elapsed, t.Up().x, t.Up().y, t.Up().z, t.GetPosition().x, t.GetPosition().y, t.GetPosition().z, car->resetTime); }
}
}  // namespace
}  // namespace game::test
