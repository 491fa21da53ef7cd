// Ray queries: first hit and all hits, layer masks, triggers, rays from inside, up to date with moved transforms.
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {
namespace {

// Casts rays into small hand-placed scenes and compares object, distance and normal with values
// worked out from the geometry. No test here runs a step, so the queries themselves have to pick
// up collider positions, layers and parents. Raycast fills the caller's hit and returns whether it
// found one, while RaycastAll returns a list; a hit's collider is read only after success has been
// asserted.
class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, FirstHitGivesPointNormalDistanceAndCollider) {
    Ground();
    GameObject* block = StaticBox("Block", {0, 0.5f, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 5, 0.1f}, {0, -2, 0}, hit, 10.0f));  // direction need not be unit
    EXPECT_EQ(hit.collider, block->GetComponent<BoxCollider>());
    // The distance is in metres along the ray, from y = 5 down to the block's top at y = 1.
    // Counted in multiples of the direction vector, whose length is 2, it would come out as 2.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0.2f, 1, 0.1f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    // Side face: the normal faces the ray.
    ASSERT_TRUE(Physics::Raycast({-5, 0.5f, 0}, {1, 0, 0}, hit, 10.0f));
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, EveryShapeIsHitOnItsSurface) {
    GameObject* ball = scene->CreateGameObject("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* pill = scene->CreateGameObject("Pill");
    pill->GetTransform().SetPosition({3, 1, 0});
    pill->AddComponent<CapsuleCollider>();  // 2 m tall: top at 2
    GameObject* crate = StaticBox("Crate", {6, 1, 0}, {1, 1, 1});
    crate->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    struct Case {
        glm::vec3 origin;
        const char* name;
        float distance;
    };
    // The ball's ray runs 0.2 off centre, where the surface is √(0.25 − 0.04) ≈ 0.458 above the
    // centre, so it travels 3.54; a bounding box would already answer at 3.5. The crate's half
    // diagonal is √0.5 ≈ 0.707, which puts its top corner at 1.707 and the hit at 3.29.
    const Case cases[] = {{{0.2f, 5, 0}, "Ball", 5.0f - (1.0f + std::sqrt(0.25f - 0.04f))},
                          {{3, 5, 0}, "Pill", 3.0f},
                          {{6, 5, 0}, "Crate", 4.0f - std::sqrt(0.5f)}};  // a diamond: its corner on top
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, -1, 0}, hit, 10.0f)) << c.name;
        EXPECT_EQ(hit.collider->GetGameObject().name, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // The crate is struck exactly on an edge, where either adjoining face could supply the
        // normal, so only the length is checked.
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f) << c.name;
    }
}

TEST_F(RaycastTest, LengthLayersTriggersAndRaysFromInside) {
    Ground();
    GameObject* block = StaticBox("Block", {0, 0.5f, 0}, {1, 1, 1});
    GameObject* zone = StaticBox("Zone", {0, 3, 0}, {2, 1, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    const glm::vec3 down(0, -1, 0);
    struct Case {
        const char* name;
        glm::vec3 origin;
        float length;
        int mask;
        bool triggers;
        int blockLayer;
        const char* expected;  // object hit, or null for none
    };
    // Going down from y = 5, the ray meets the zone's top after 1.5 m, the block's after 4 m and
    // the ground after 5 m. That is why 3.9 falls just short, and why skipping the block hands the
    // hit to the ground.
    const Case cases[] = {
        {"plain", {0, 5, 0}, 10, Physics::DefaultRaycastLayers, false, 0, "Block"},
        {"too short", {0, 5, 0}, 3.9f, Physics::DefaultRaycastLayers, false, 0, nullptr},
        {"with triggers", {0, 5, 0}, 10, Physics::DefaultRaycastLayers, true, 0, "Zone"},
        {"ignore-raycast layer skipped by default", {0, 5, 0}, 10, Physics::DefaultRaycastLayers, false, 2, "Ground"},
        {"ignore-raycast layer asked for", {0, 5, 0}, 10, Physics::AllLayers, false, 2, "Block"},
        {"mask without the ground's layer", {0, 5, 0}, 10, 1 << 5, false, 0, nullptr},
        {"from inside the block", {0, 0.5f, 0}, 10, Physics::DefaultRaycastLayers, false, 0, "Ground"},
    };
    for (const Case& c : cases) {
        block->layer = c.blockLayer;
        RaycastHit hit;
        // No real hit has a negative distance, so finding −1 afterwards shows that a miss did not
        // write to it.
        hit.distance = -1.0f;
        const bool found = Physics::Raycast(c.origin, down, hit, c.length, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.name;
            EXPECT_EQ(hit.distance, -1.0f) << c.name << ": the hit is left alone";
        } else {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(hit.collider->GetGameObject().name, c.expected) << c.name;
        }
    }
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    GameObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    // A body of two stacked parts: each part is its own hit.
    GameObject* tower = scene->CreateGameObject("Tower");
    tower->GetTransform().SetPosition({0, 2, 0});
    tower->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* low = scene->CreateGameObject("Low", &tower->GetTransform());
    low->AddComponent<BoxCollider>();
    GameObject* high = scene->CreateGameObject("High", &tower->GetTransform());
    high->GetTransform().SetLocalPosition({0, 2, 0});
    high->AddComponent<BoxCollider>();
    // A mesh floor below the box floor: two triangles, hit once.
    GameObject* plate = scene->CreateGameObject("Plate");
    plate->GetTransform().SetPosition({0, -3, 0});
    // The ray at x = z = 0.1 falls on the diagonal that both triangles share, so each could report
    // a crossing; the list must still hold the plate once.
    plate->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0.1f, 10, 0.1f}, {0, -1, 0}, 20.0f);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"High", "Low", "Floor", "Plate"};
    // Each is 10 minus the height of a top surface: High is centred at 2 + 2 = 4 and ends at 4.5,
    // Low ends at 2.5, Floor at 0, and Plate lies at −3.
    const float distances[] = {5.5f, 7.5f, 10.0f, 13.0f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider->GetGameObject().name, order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
    }
    EXPECT_EQ(hits[0].collider->GetAttachedRigidbody(), tower->GetComponent<Rigidbody>());
    EXPECT_EQ(hits[2].collider->GetAttachedRigidbody(), nullptr);
    (void)floor;
}

TEST_F(RaycastTest, QueriesSeeCollidersAddedAndMovedSinceTheLastStep) {
    Ground();
    GameObject* block = StaticBox("Block", {0, 0.5f, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));  // no step has run yet
    EXPECT_EQ(hit.collider->GetGameObject().name, "Block");
    block->GetTransform().SetPosition({3, 0.5f, 0});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Ground");
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Block");
    // A parent's move counts too.
    GameObject* holder = scene->CreateGameObject("Holder");
    // The holder is still at the origin, so attaching the block leaves it where it was. The
    // holder's move then carries it to z = 4 without any change to the block's own local position.
    block->GetTransform().SetParent(&holder->GetTransform());
    holder->GetTransform().SetPosition({0, 0, 4});
    ASSERT_TRUE(Physics::Raycast({3, 5, 4}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Block");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(RaycastTest, NoPhysicsInTheSceneMeansNoHits) {
    RaycastHit hit;
    // Nothing in this test has added a collider or asked for the physics world, so both calls have
    // to answer for a bare scene.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}).empty());
}

}  // namespace
}  // namespace engine::testing
