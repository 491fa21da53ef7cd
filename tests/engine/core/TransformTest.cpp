// Transform maths: Euler angles, world placement through parents, re-parenting and change tracking.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Checks transform maths with hand-worked placements, compared axis by axis within a small
// tolerance because rotations leave rounding errors. The objects live in an empty scene that the
// fixture loads, and the tests turn, move and re-parent them, then read back local and world
// values. The expected numbers fix the conventions: +Z is forward, +X is right, and angles come
// back from 0 up to 360.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
        engine.GetSceneManager().LoadSceneNow("Test");
        // The pointer stays good for the whole test because no test here loads another scene.
        scene = engine.GetSceneManager().GetActiveScene();
    }
    Engine engine;
    Scene* scene = nullptr;
};

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    // Only the last row changes on the way back: -90 returns as 270. {30, 180, 0} is also the
    // rotation {150, 0, 180}, so that row checks which of the two forms is chosen.
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 180, 0}, {0, -90, 0}};
    const glm::vec3 expected[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 180, 0}, {0, 270, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Transform& t = scene->CreateGameObject("T")->GetTransform();
        t.SetLocalEulerAngles(cases[i]);
        ExpectNear(t.GetLocalEulerAngles(), expected[i]);
    }
}

TEST_F(TransformTest, AxesFollowYawPitchRoll) {
    Transform& t = scene->CreateGameObject("T")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});  // a positive yaw turns forward (+Z) to the right (+X)
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({90, 0, 0});
    ExpectNear(t.Forward(), {0, -1, 0});  // a positive pitch looks down
}

TEST_F(TransformTest, WorldPlacementAndReparenting) {
    Transform& platform = scene->CreateGameObject("Platform")->GetTransform();
    Transform& car = scene->CreateGameObject("Car")->GetTransform();
    platform.SetPosition({10, 0, 0});
    platform.SetEulerAngles({0, 90, 0});
    car.SetPosition({10, 1, 2});

    // True keeps the world placement and recomputes the local one. The car is (0, 1, 2) from the
    // platform; at yaw 90 the platform's right is world -Z, so 2 along Z becomes -2 along local X.
    car.SetParent(&platform, true);
    ExpectNear(car.GetPosition(), {10, 1, 2});
    ExpectNear(car.GetLocalPosition(), {-2, 1, 0});

    // At yaw 180 the platform's right is world -X, so local -2 lands at 10 + 2 = 12.
    platform.SetEulerAngles({0, 180, 0});  // the platform turns and carries the car
    ExpectNear(car.GetPosition(), {12, 1, 0});

    const auto before = car.GetWorldVersion();
    platform.Translate({0, 3, 0});
    EXPECT_GT(car.GetWorldVersion(), before) << "moving an ancestor counts as moving the child";
    ExpectNear(car.GetPosition(), {12, 4, 0});

    // Without a parent, local and world values agree, so the car's local position is now (12, 4,
    // 0).
    car.SetParent(nullptr, true);
    ExpectNear(car.GetPosition(), {12, 4, 0});
    // False keeps the local numbers instead, so the car jumps: the platform at (10, 3, 0) with yaw
    // 180 puts it at (-2, 7, 0).
    car.SetParent(&platform, false);
    ExpectNear(car.GetLocalPosition(), {12, 4, 0});
    ExpectNear(car.GetPosition(), platform.TransformPoint({12, 4, 0}));
}

TEST_F(TransformTest, AParentThatWouldMakeACycleIsAssertedAndRefused) {
    Transform& root = scene->CreateGameObject("Root")->GetTransform();
    Transform& child = scene->CreateGameObject("Child", &root)->GetTransform();
    Transform& grandchild = scene->CreateGameObject("Grandchild", &child)->GetTransform();
    AssertCapture capture;
    // Root is already above the grandchild, so this link would close a loop; the next call tries
    // the shortest loop, an object under itself. Both must assert and leave the hierarchy as it
    // was.
    root.SetParent(&grandchild);
    root.SetParent(&root);
    EXPECT_EQ(capture.Count(), 2);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(grandchild.GetParent(), &child);
    EXPECT_EQ(root.GetChildCount(), 1);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& camera = scene->CreateGameObject("Camera")->GetTransform();
    camera.SetPosition({0, 5, -10});
    camera.LookAt({0, 0, 0});
    ExpectNear(camera.Forward(), glm::normalize(glm::vec3(0, -5, 10)));
    // Forward alone would also fit a camera that is upside down; this rules that out.
    EXPECT_GT(camera.Up().y, 0.0f);
}

}  // namespace
}  // namespace engine
