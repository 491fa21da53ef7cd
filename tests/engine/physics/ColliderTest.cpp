// Collider shapes, compounds from children, triangle meshes, hiding and showing, friction and bounciness.
#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {
namespace {

// Builds small scenes of colliders, runs them for a set time and compares where things end up with
// heights worked out by hand. Transforms and components are set up first and the engine is then
// stepped at 0.02 s a step, because bodies fall and settle only while steps run. Raycasts,
// attachments and the body count are also read between steps, so those answers have to follow a
// change at once. The fixture makes a new engine and scene for each test, so no objects carry
// over.
class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, EachShapeRestsAtItsHeight) {
    Ground();
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        // Equals the distance from the origin down to the shape's lowest point: a box 0.6 high
        // gives 0.3, a unit box raised by a centre of 0.5 gives 0, and a unit box scaled by 2
        // gives 1.
        float restingHeight;  // of the object's origin
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>()->size = {1, 0.6f, 1}; }, 0.3f},
        {"box with centre", [](GameObject& o) { o.AddComponent<BoxCollider>()->center = {0, 0.5f, 0}; }, 0.0f},
        {"scaled box", [](GameObject& o) { o.GetTransform().SetLocalScale({2, 2, 2}); o.AddComponent<BoxCollider>(); }, 1.0f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 0.4f; }, 0.4f},
        {"upright capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, 1.0f},
        {"capsule along x", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->direction = 0; }, 0.5f},
        {"capsule along z", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->direction = 2; }, 0.5f},
    };
    // Earlier objects stay in the scene, so the seven cases stand 4 m apart, from -12 to 12, and
    // do not touch each other.
    float x = -12.0f;
    for (const Case& c : cases) {
        GameObject* object = scene->CreateGameObject(c.name);
        object->GetTransform().SetPosition({x, c.restingHeight + 0.3f, 0});
        c.build(*object);
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->constraints = RigidbodyConstraints::FreezeRotation;  // balls and capsules stay as placed
        Seconds(1.5f);
        EXPECT_NEAR(object->GetTransform().GetPosition().y, c.restingHeight, 0.02f) << c.name;
        EXPECT_LT(glm::length(body->GetVelocity()), 0.05f) << c.name;
        x += 4.0f;
    }
}

TEST_F(ColliderTest, CollidersOnChildrenMakeOneBody) {
    Ground();
    GameObject* bench = scene->CreateGameObject("Bench");
    bench->GetTransform().SetPosition({0, 2, 0});
    Rigidbody* body = bench->AddComponent<Rigidbody>();
    std::vector<Collider*> legs;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* leg = scene->CreateGameObject("Leg", &bench->GetTransform());
        leg->GetTransform().SetLocalPosition({side, 0, 0});
        legs.push_back(leg->AddComponent<BoxCollider>());
    }
    // No step has run yet, so both legs must already be joined to the parent's body when the count
    // and the attachments are read.
    EXPECT_EQ(World().GetBodyCount(), 1);
    for (Collider* leg : legs) EXPECT_EQ(leg->GetAttachedRigidbody(), body);
    Seconds(2.0f);
    // Resting on both legs, level: it is one rigid thing.
    EXPECT_NEAR(bench->GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_GT(bench->GetTransform().Up().y, 0.9999f);
    // A leg moved under another object becomes static and stays where it is; the bench drops on one leg.
    legs[0]->GetTransform().SetParent(nullptr);
    legs[0]->GetTransform().SetPosition({-5, 0.5f, 0});
    EXPECT_EQ(legs[0]->GetAttachedRigidbody(), nullptr);
    Seconds(1.0f);
    // Far tighter than the 0.02 allowed for resting bodies, because the simulation does not move a
    // static collider at all.
    EXPECT_NEAR(legs[0]->GetTransform().GetPosition().y, 0.5f, 1e-5f);
}

TEST_F(ColliderTest, TriangleMeshesHoldBodiesAndRejectBadData) {
    GameObject* floor = scene->CreateGameObject("Floor");
    MeshCollider* mesh = floor->AddComponent<MeshCollider>();
    // Both triangles are wound so that their normals point up, towards the box, and they share the
    // diagonal from corner 0 to corner 2. The box comes down right on that seam, so contact across
    // an inner edge is covered too.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    GameObject* box = DynamicBox("Box", {0, 2, 0}, {1, 1, 1});
    Seconds(2.0f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.02f);
    LogCapture log;
    GameObject* broken = scene->CreateGameObject("Broken");
    broken->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    Steps(1);
    EXPECT_TRUE(log.Contains("'Broken' left out: mesh index 7 is outside its 2 vertices"));
    // Under a moving body a triangle mesh is refused with a warning.
    GameObject* carried = DynamicBox("Carried", {5, 2, 0}, {1, 1, 1});
    carried->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    Steps(1);
    EXPECT_TRUE(log.Contains("MeshCollider on 'Carried' is under a Rigidbody"));
}

TEST_F(ColliderTest, HidingACollidersObjectRemovesItAndShowingPutsItBack) {
    GameObject* shelf = StaticBox("Shelf", {0, 1, 0}, {4, 0.2f, 4});
    Ground();
    GameObject* box = DynamicBox("Box", {0, 1.6f, 0}, {1, 1, 1});
    Seconds(1.0f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 1.6f, 0.02f);
    shelf->SetActive(false);
    RaycastHit hit;
    // At x = 1.5 the ray passes beside the box, which reaches to 0.5, but still crosses the shelf,
    // which reaches to 2. No step runs after the hiding, so the query itself has to notice it.
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Ground");
    Seconds(1.0f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.02f);
    // The shelf's underside at 0.9 now cuts into the box, whose top is at 1.0. The checks that
    // follow use rays alone, as a step here would let the overlap move the box.
    shelf->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Shelf");
    // Disabling the component works the same way.
    shelf->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Ground");
}

TEST_F(ColliderTest, FrictionDecidesWhetherABoxSlides) {
    const glm::quat slope = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    Ground(slope);  // tan 30° = 0.58; the ground's friction is 0.6 and surfaces average: 0.3 slides, 0.8 holds
    // Rotating the offset by the slope puts the box flush on the tilted surface, half its height
    // along the normal. The z offsets lie along the slope's level axis, so this box slides past
    // the other one, 6 m away, and not into it.
    GameObject* slippery = DynamicBox("Slippery", slope * glm::vec3(0, 0.5f, -3), {1, 1, 1});
    slippery->GetTransform().SetRotation(slope);
    slippery->GetComponent<BoxCollider>()->friction = 0.0f;
    GameObject* grippy = DynamicBox("Grippy", slope * glm::vec3(0, 0.5f, 3), {1, 1, 1});
    grippy->GetTransform().SetRotation(slope);
    grippy->GetComponent<BoxCollider>()->friction = 1.0f;
    const glm::vec3 slipStart = slippery->GetTransform().GetPosition();
    const glm::vec3 gripStart = grippy->GetTransform().GetPosition();
    Seconds(1.5f);
    // With friction averaged to 0.3 the box gains 9.81 × (0.5 − 0.3 × 0.87) ≈ 2.4 m/s², about 2.6
    // m in 1.5 s, so 1 m leaves a wide margin.
    EXPECT_GT(glm::length(slippery->GetTransform().GetPosition() - slipStart), 1.0f);
    EXPECT_LT(glm::length(grippy->GetTransform().GetPosition() - gripStart), 0.05f);
}

TEST_F(ColliderTest, BouncinessDecidesHowHighABallComesBack) {
    Ground()->GetComponent<BoxCollider>()->SetBounciness(1.0f);
    auto drop = [&](const char* name, float x, float bounciness) {
        GameObject* ball = scene->CreateGameObject(name);
        ball->GetTransform().SetPosition({x, 3, 0});
        ball->AddComponent<SphereCollider>()->bounciness = bounciness;
        ball->AddComponent<Rigidbody>();
        return ball;
    };
    GameObject* lively = drop("Lively", -2, 1.0f);
    GameObject* dead = drop("Dead", 2, 0.0f);
    float livelyPeak = 0.0f;
    float deadPeak = 0.0f;
    Seconds(0.8f);  // both have landed by now
    // Sampling starts after the landing at about 0.71 s, or the drop height of 3 would count as
    // the peak. The 60 steps run on to 2.0 s and so include both rebound tops, near 1.07 s and
    // 1.43 s.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        livelyPeak = std::max(livelyPeak, lively->GetTransform().GetPosition().y);
        deadPeak = std::max(deadPeak, dead->GetTransform().GetPosition().y);
    }
    // Averaged with the ground's 1: the lively ball comes back almost to 3 m, the dead one bounces at 0.5
    // (its centre back up to 0.5 + 2.5 × 0.5²).
    EXPECT_GT(livelyPeak, 2.5f);
    EXPECT_NEAR(deadPeak, 1.125f, 0.15f);
}

}  // namespace
}  // namespace engine::testing
