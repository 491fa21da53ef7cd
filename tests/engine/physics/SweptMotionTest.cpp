// Continuous collision: fast compound bodies never pass thin walls.
#include <algorithm>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace engine::testing {
namespace {

class SweptMotionTest : public PhysicsTest {};

TEST_F(SweptMotionTest, AFastSmallBodyTunnelsWithoutSweepingAndStopsWithIt) {
    StaticBox("Wall", {10, 0, 0}, {0.2f, 40, 40});
    // A 10 cm puck at 100 km/h moves 0.56 m a step; from some starting points a step jumps the wall.
    int tunnelled = 0;
    for (int i = 0; i < 11; ++i) {
        for (bool sweep : {false, true}) {
            const float offset = 0.05f * static_cast<float>(i);
            GameObject* puck = DynamicBox("Puck", {offset, 0, sweep ? 1.0f : -1.0f}, {0.1f, 0.1f, 0.1f});
            Rigidbody* body = puck->GetComponent<Rigidbody>();
            body->useGravity = false;
            body->continuousCollision = sweep;
            body->SetVelocity({100.0f / 3.6f, 0, 0});
            Seconds(0.6f);
            const bool passed = puck->GetTransform().GetPosition().x > 10.0f;
            if (sweep) {
                EXPECT_FALSE(passed) << "offset " << offset;
            } else if (passed) {
                ++tunnelled;
            }
            GameObject::Destroy(puck);
            Steps(1);
        }
    }
    EXPECT_GT(tunnelled, 2);  // the discrete test does miss: the sweep is what stops it
}

TEST_F(SweptMotionTest, TheCarAtOneHundredKilometresAnHourNeverPassesAThinWall) {
    Ground();
    // Several distances, so the wall meets the car at every point of a step's 0.56 m.
    for (int i = 0; i < 10; ++i) {
        const float wallX = 0.0f;
        const float startZ = -20.0f - 0.056f * static_cast<float>(i);
        GameObject* wall = StaticBox("Wall", {wallX, 1, 0}, {6, 2, 0.2f});
        BoxCar car = MakeCar({0, BoxCar::RestHeight(), startZ});
        car.body->continuousCollision = true;
        Seconds(0.3f);
        car.body->SetVelocity({0, 0, 100.0f / 3.6f});
        car.SetMotor(1000.0f);
        // The wall's near face is at z = -0.1; the car's front is 2.1 m ahead of its root.
        float deepest = -1.0f;
        for (int step = 0; step < 75; ++step) {
            Steps(1);
            deepest = std::max(deepest, car.Position().z + 2.1f + 0.1f);
        }
        EXPECT_LT(deepest, 0.05f) << "start " << startZ << ": the front went this far into the wall";
        EXPECT_LT(car.Position().z + 2.1f, 0.0f) << "start " << startZ;
        GameObject::Destroy(car.root);
        GameObject::Destroy(wall);
        Steps(1);
    }
}

}  // namespace
}  // namespace engine::testing
