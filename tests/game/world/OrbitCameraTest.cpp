// The orbit camera's own rules: the pitch rule, circling speed, and the settle that ends with the level run.
#include <cmath>

#include "WorldTestScene.h"
#include "game/world/ob.h"

namespace game::test {
namespace {

TEST(OrbitCameraRules, ThePitchRuleFoldsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // Past a right angle, 90 degrees come off towards zero: 100 gives 10 and -100 gives -10, both
    // inside the range. 85 is not folded, only cut to 80. One fold takes -200 to -110, still below
    // the range, so the lower limit wins.
    for (const Case c : {Case{100, -20, 80, 10}, Case{-100, -20, 80, -10}, Case{-200, -20, 80, -20},
                         Case{85, -20, 80, 80}, Case{30, 25, 80, 30}, Case{10, 25, 80, 25}}) {
        EXPECT_FLOAT_EQ(ob::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle << " in " << c.min << ".." << c.max;
    }
}

class OrbitCameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        target = scene->CreateGameObject("Target");
        engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<ob>();
        // The settle test works out its expected camera position from this distance.
        camera->distance = 5.0f;
    }
    engine::GameObject* target = nullptr;
    ob* camera = nullptr;
};

TEST_F(OrbitCameraTest, CirclingRunsAtTwentyDegreesASecondTimesItsFactor) {
    camera->target = target;
    camera->autoRotateOn = true;
    Seconds(2.0f);
    EXPECT_NEAR(camera->rotationYAxis, 40.0f, 0.5f);
    camera->StartCam(target);  // the high view circles at half speed
    EXPECT_FLOAT_EQ(camera->yMinLimit, 80.0f);
    // The yaw has already turned by about 40 degrees, so the slower rate is measured from here: 20
    // degrees in two seconds.
    const float before = camera->rotationYAxis;
    Seconds(2.0f);
    EXPECT_NEAR(camera->rotationYAxis - before, 20.0f, 0.5f);
    EXPECT_FLOAT_EQ(camera->rotationXAxis, 80.0f) << "pitch clamped into the high view";
}

TEST_F(OrbitCameraTest, TheSettleStopsCirclingAndEasesBehindTheTargetBeforeTheRunStarts) {
    camera->autoRotateOn = true;
    // Both angles start far from the end pose of yaw 0 and pitch 25, so arriving there shows that
    // the settle moved them.
    camera->rotationYAxis = 120.0f;
    camera->rotationXAxis = 60.0f;
    camera->EndStartCam(target);
    EXPECT_EQ(camera->target.Get(), target);
    EXPECT_FALSE(camera->autoRotateOn);
    EXPECT_FLOAT_EQ(camera->autoRotateSpeed, 2.0f);
    // The checks at 1.9 s and 2.1 s bracket the end of the settle; started must flip between them.
    Seconds(1.9f);
    EXPECT_FALSE(camera->started);
    Seconds(0.2f);
    EXPECT_TRUE(camera->started);
    EXPECT_NEAR(camera->rotationXAxis, 25.0f, 1e-3f);
    EXPECT_NEAR(camera->rotationYAxis, 0.0f, 1e-3f);
    const glm::vec3 placed = camera->GetTransform().GetPosition();
    // With the target at the origin, yaw 0 and pitch 25 put the camera at z = -5 cos 25 = -4.53
    // and y = 5 sin 25 = 2.11.
    EXPECT_NEAR(placed.z, -5.0f * std::cos(glm::radians(25.0f)), 1e-3f) << "behind the target";
    EXPECT_NEAR(placed.y, 5.0f * std::sin(glm::radians(25.0f)), 1e-3f);
}

}  // namespace
}  // namespace game::test
