// Transforms and bodies: game code's moves reach Bullet before the next step, platforms carry what is parented to
// them, kinematic bodies push.
#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace engine::testing {
namespace {

class TransformSyncTest : public PhysicsTest {};

TEST_F(TransformSyncTest, MovingABodyOrItsAncestorTeleportsItKeepingItsVelocity) {
    GameObject* holder = scene->CreateGameObject("Holder");
    GameObject* box = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    box->GetTransform().SetParent(&holder->GetTransform());
    Rigidbody* body = box->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({1, 0, 0});
    Steps(1);
    box->GetTransform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 20.0f, 1e-4f);
    EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-4f);
    holder->GetTransform().SetPosition({0, 0, 5});
    EXPECT_NEAR(body->GetWorldCenterOfMass().z, 5.0f, 1e-4f);  // seen before the step
    Steps(1);
    EXPECT_NEAR(box->GetTransform().GetPosition().z, 5.0f, 1e-4f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 20.0f, 1e-4f);
}

TEST_F(TransformSyncTest, ACarParentedToAMovingPlatformRidesAlongAndIsReleasedCleanly) {
    Ground();
    // A lift that rises and turns (static colliders moved by game code, as animations do).
    GameObject* platform = StaticBox("Platform", {0, 0.25f, 0}, {8, 0.5f, 8});
    BoxCar car = MakeCar({0, 0.5f + BoxCar::RestHeight(), 0});
    Seconds(1.0f);
    car.SetBrake(500.0f);
    car.root->GetTransform().SetParent(&platform->GetTransform());
    const glm::vec3 localStart = car.root->GetTransform().GetLocalPosition();
    const glm::quat turn = glm::angleAxis(glm::radians(0.6f), glm::vec3(0, 1, 0));
    for (int i = 0; i < 150; ++i) {  // 3 s: up 1.5 m and round 90°
        Transform& t = platform->GetTransform();
        t.SetPositionAndRotation(t.GetPosition() + glm::vec3(0, 0.01f, 0), turn * t.GetRotation());
        Steps(1);
    }
    const glm::vec3 localEnd = car.root->GetTransform().GetLocalPosition();
    EXPECT_LT(glm::length(localEnd - localStart), 0.02f);
    EXPECT_NEAR(car.root->GetTransform().GetPosition().y, 2.0f + BoxCar::RestHeight(), 0.03f);
    EXPECT_NEAR(glm::dot(car.Forward(), glm::vec3(1, 0, 0)), 1.0f, 0.01f);  // turned with the platform
    // Released to the top: it stays where it is, without a kick.
    const glm::vec3 released = car.Position();
    car.root->GetTransform().SetParent(nullptr);
    float fastest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        fastest = std::max(fastest, glm::length(car.body->GetVelocity()));
    }
    EXPECT_LT(fastest, 0.05f);
    EXPECT_LT(glm::length(car.Position() - released), 0.02f);
}

TEST_F(TransformSyncTest, KinematicBodiesFollowTheirTransformsAndPushDynamicOnes) {
    Ground();
    GameObject* pusher = StaticBox("Pusher", {-3, 0.5f, 0}, {1, 1, 2});
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    auto* pusherLog = pusher->AddComponent<ContactLog>();
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    for (int i = 0; i < 150; ++i) {
        pusher->GetTransform().Translate({0.04f, 0, 0});  // 2 m/s
        Steps(1);
    }
    EXPECT_GT(crate->GetTransform().GetPosition().x, 2.5f);
    EXPECT_GT(crate->GetTransform().GetPosition().x, pusher->GetTransform().GetPosition().x);
    EXPECT_EQ(pusherLog->enters, 1);
    EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->GetVelocity().x, 2.0f, 0.01f);  // from its moves
}

}  // namespace
}  // namespace engine::testing
