// Headless scenario at 60 frames a second: the car drives into a wall, pushes against it, backs away.
#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace engine::testing {
namespace {

// Game code in the car's FixedUpdate: full throttle until the wall is hit, a second of pushing, then reverse.
class WallDriver : public Component {
public:
    BoxCar car;
    ContactLog* log = nullptr;
    float pushed = 0.0f;
    void FixedUpdate() override {
        if (log->enters == 0) {
            car.SetMotor(600.0f);
        } else if (pushed < 1.0f) {
            pushed += Time::FixedDeltaTime();
            car.SetMotor(600.0f);
        } else {
            car.SetMotor(-600.0f);
        }
    }
};

class WallScenarioTest : public PhysicsTest {};

TEST_F(WallScenarioTest, DrivingIntoAWallAndBackIsOneEnterAndOneExitForEachSide) {
    Ground();
    GameObject* wall = StaticBox("Wall", {0, 1, 0}, {8, 2, 0.5f});
    auto* wallLog = wall->AddComponent<ContactLog>();
    BoxCar car = MakeCar({0, BoxCar::RestHeight(), -15.0f});
    car.body->continuousCollision = true;
    auto* carLog = car.root->AddComponent<ContactLog>();
    auto* driver = car.root->AddComponent<WallDriver>();
    driver->car = car;
    driver->log = carLog;
    engine.RunFor(8.0, 1.0f / 60.0f);

    EXPECT_EQ(wallLog->enters, 1);
    EXPECT_EQ(wallLog->exits, 1);
    EXPECT_EQ(carLog->enters, 1);
    EXPECT_EQ(carLog->exits, 1);
    EXPECT_TRUE(wallLog->lastEnter.gameObject->CompareTag("Player"));
    EXPECT_EQ(wallLog->lastEnter.collider, car.box);
    EXPECT_GT(wallLog->lastEnter.relativeVelocity.z, 4.0f);  // it arrived at speed
    EXPECT_LT(car.Position().z + 2.1f, -1.0f);                // and has backed well away
    EXPECT_GT(car.Forward().z, 0.98f);                        // still facing the wall
}

}  // namespace
}  // namespace engine::testing
