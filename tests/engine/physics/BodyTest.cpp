// Rigid bodies: gravity, the four force modes, torques, kinematic switching, frozen axes, centre of mass, limits, sleep.
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace engine::testing {
namespace {

// Checks bodies against hand-computed motion: a test places boxes, applies forces or switches,
// advances the simulation and compares velocity or position. The BodyTest cases work through the
// fixture's Steps and Seconds helpers, and loops that make several boxes clear one before placing
// the next. The last case runs a full Engine instead, because it needs scene loads and a
// persistent scene. Tolerances leave room for stepping error.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, FallsUnderGravityAndKeepsItsTransformInStep) {
    GameObject* box = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    Seconds(1.0f);
    // At 0.02 s per step, adding gravity to the velocity before moving gives about 5.00 m instead
    // of 4.905 m; the tolerance covers that.
    const float fallen = 10.0f - box->GetTransform().GetPosition().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->GetVelocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-6f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one 0.02 s step, for 10 N(-ish) on 2 kg
    };
    // With 2 kg the four results differ: 0.1, 0.2, 5 and 10 m/s. Mass divides only Force and
    // Impulse; the step time scales only Force and Acceleration.
    const Case cases[] = {{ForceMode::Force, 10 * 0.02f / 2}, {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2}, {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        GameObject* box = DynamicBox("Box", {0, 5, 0}, {1, 1, 1}, 2.0f);
        Rigidbody* body = box->GetComponent<Rigidbody>();
        body->useGravity = false;
        body->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->GetVelocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Continuous forces last one step only.
        Steps(2);
        EXPECT_NEAR(body->GetVelocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next case uses the same spot, so this box must go first, with a step for the
        // removal.
        GameObject::Destroy(box);
        Steps(1);
    }
}

TEST_F(BodyTest, TorqueModesUseTheInertia) {
    // A 6 kg unit cube has inertia 1 about every axis.
    struct Case {
        ForceMode mode;
        float expected;
    };
    // Inertia is 6 · (1 + 1) / 12 = 1, so the continuous modes give 0.06 rad/s and the instant
    // ones 3. Dividing Force or Impulse by the mass instead would give a sixth of that.
    const Case cases[] = {{ForceMode::Force, 3 * 0.02f}, {ForceMode::Acceleration, 3 * 0.02f},
                          {ForceMode::Impulse, 3.0f}, {ForceMode::VelocityChange, 3.0f}};
    for (const Case& c : cases) {
        GameObject* box = DynamicBox("Box", {0, 5, 0}, {1, 1, 1}, 6.0f);
        Rigidbody* body = box->GetComponent<Rigidbody>();
        body->useGravity = false;
        // Even a drag of 0.05 would take about 0.003 off 3 rad/s in one step, more than the
        // tolerance.
        body->angularDrag = 0.0f;
        body->AddTorque({0, 3, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->GetAngularVelocity().y, c.expected, 1e-3f) << static_cast<int>(c.mode);
        GameObject::Destroy(box);
        Steps(1);
    }
}

TEST_F(BodyTest, RelativeForcesAndForcesAtAPointTurnWithTheBody) {
    GameObject* box = DynamicBox("Box", {0, 5, 0}, {1, 1, 1}, 1.0f);
    box->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Rigidbody* body = box->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);  // local forward is world +X here
    EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->GetVelocity().z, 0.0f, 1e-4f);
    // A push at the top along +Z tips the box forward (about +X) and moves it.
    body->AddForceAtPosition({0, 0, 1}, {0, 5.5f, 0}, ForceMode::Impulse);
    // 1 N·s on a lever of 0.5 m is 0.5 N·m·s; over an inertia of 1/6 that is about 3 rad/s.
    EXPECT_GT(body->GetAngularVelocity().x, 0.5f);
    const glm::vec3 top(0, 5.5f, 0);
    // A point moves at v + ω × r: (1, 0, 1) plus (3, 0, 0) × (0, 0.5, 0) gives (1, 0, 2.5).
    const glm::vec3 expected = body->GetVelocity() + glm::cross(body->GetAngularVelocity(), top - body->GetWorldCenterOfMass());
    EXPECT_NEAR(glm::length(body->GetPointVelocity(top) - expected), 0.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndCanBeSwitchedAtAnyTime) {
    GameObject* box = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    Rigidbody* body = box->GetComponent<Rigidbody>();
    Seconds(0.5f);
    const float height = box->GetTransform().GetPosition().y;
    body->SetKinematic(true);  // freezes where it stands
    // Must be dropped, not stored: kept until release, 1000 m/s upwards would carry the box away
    // instead of letting it fall.
    body->AddForce({0, 1000, 0}, ForceMode::VelocityChange);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(box->GetTransform().GetPosition().y, height);
    EXPECT_NEAR(glm::length(body->GetVelocity()), 0.0f, 1e-6f);
    body->isKinematic = false;  // writing the field works too
    Seconds(0.5f);
    EXPECT_LT(box->GetTransform().GetPosition().y, height - 0.5f);
}

TEST_F(BodyTest, ConstraintsFreezeAxesAndTheWholeSetHoldsTheBody) {
    GameObject* box = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    Rigidbody* body = box->GetComponent<Rigidbody>();
    Seconds(0.3f);
    const glm::vec3 held = box->GetTransform().GetPosition();
    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    body->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    body->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Seconds(1.0f);
    EXPECT_NEAR(glm::length(box->GetTransform().GetPosition() - held), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body->GetAngularVelocity()), 0.0f, 1e-6f);
    // Only Y frozen: no fall, but a sideways push still moves it.
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Seconds(1.0f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, held.y, 1e-4f);
    // 1 m/s for 1 s. Had the earlier 5 m/s push survived the freeze, the box would be about 6 m
    // along.
    EXPECT_NEAR(box->GetTransform().GetPosition().x, held.x + 1.0f, 0.05f);
    body->SetConstraints(RigidbodyConstraints::None);
    Seconds(0.5f);
    EXPECT_LT(box->GetTransform().GetPosition().y, held.y - 0.5f);
}

TEST_F(BodyTest, CentreOfMassDecidesWhetherAPostTopples) {
    Ground();
    GameObject* post = DynamicBox("Post", {0, 1.0f, 0}, {0.4f, 2.0f, 0.4f}, 10.0f);
    // Stands 3 m off and tips towards +X, away from the plain post, so its fall cannot disturb the
    // comparison.
    GameObject* leaning = DynamicBox("Leaning", {3, 1.0f, 0}, {0.4f, 2.0f, 0.4f}, 10.0f);
    Rigidbody* leaningBody = leaning->GetComponent<Rigidbody>();
    // Moving the centre of mass beyond the base moves neither the object nor its collider.
    leaningBody->SetCenterOfMass({0.5f, 0.5f, 0.0f});
    EXPECT_NEAR(leaning->GetTransform().GetPosition().x, 3.0f, 1e-5f);
    // The offset is local: (3, 1, 0) + (0.5, 0.5, 0). Sideways it lies 0.3 m outside the base,
    // whose half width is 0.2 m.
    EXPECT_NEAR(glm::length(leaningBody->GetWorldCenterOfMass() - glm::vec3(3.5f, 1.5f, 0)), 0.0f, 1e-4f);
    Seconds(3.0f);
    EXPECT_GT(post->GetTransform().Up().y, 0.999f);
    EXPECT_LT(leaning->GetTransform().Up().y, 0.2f);
}

TEST_F(BodyTest, AngularVelocityIsLimited) {
    GameObject* box = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    Rigidbody* body = box->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->SetAngularVelocity({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(glm::length(body->GetAngularVelocity()), 7.0f, 0.01f);
    body->maxAngularVelocity = 100.0f;
    // Set again because the step above left only 7 rad/s; raising the limit does not bring the
    // lost spin back.
    body->SetAngularVelocity({0, 50, 0});
    Steps(1);
    EXPECT_GT(glm::length(body->GetAngularVelocity()), 49.0f);
}

TEST_F(BodyTest, DragAndGravitySwitch) {
    GameObject* box = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    Rigidbody* body = box->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 1.0f;
    body->SetVelocity({10, 0, 0});
    Seconds(1.0f);
    // Speed decays as e^-t to 3.68 m/s; a factor of 0.98 over 50 steps gives 3.64, still within
    // 0.1.
    EXPECT_NEAR(body->GetVelocity().x, 10.0f * std::exp(-1.0f), 0.1f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 10.0f, 1e-5f);
}

TEST_F(BodyTest, BodiesAtRestFallAsleepAndWakeOnDemand) {
    Ground();
    GameObject* box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* body = box->GetComponent<Rigidbody>();
    Seconds(3.0f);
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Seconds(0.2f);
    // 5 m/s for 0.2 s, less gravity's 0.2 m, lifts the centre from 0.5 to about 1.3 m.
    EXPECT_GT(box->GetTransform().GetPosition().y, 0.8f);
    // Put to sleep in mid-air while still rising at about 3 m/s: neither that speed nor gravity
    // may move it.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    const float height = box->GetTransform().GetPosition().y;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(box->GetTransform().GetPosition().y, height);
}

}  // namespace
}  // namespace engine::testing

namespace engine {
namespace {

// A body kept across scene changes outlives the world of the scene it was made in: it must not touch that dead
// world, and it joins its new scene's world when it is enabled again.
TEST(PersistentBodyTest, ABodyMovedToThePersistentSceneSurvivesItsFirstWorld) {
    Engine engine;
    engine.GetSceneManager().Register("First", 0, [](Scene& scene) {
        GameObject* keeper = scene.CreateGameObject("Keeper");
        keeper->AddComponent<BoxCollider>();
        keeper->AddComponent<Rigidbody>()->mass = 5.0f;
    });
    engine.GetSceneManager().Register("Second", 1, [](Scene&) {});
    engine.GetSceneManager().LoadSceneNow("First");
    engine.RunFrames(3);
    Rigidbody* body = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<Rigidbody>();
    ASSERT_NE(body, nullptr);
    GameObject::DontDestroyOnLoad(&body->GetGameObject());  // after it joined the first scene's world
    engine.GetSceneManager().LoadSceneAsync("Second");
    engine.RunFrames(3);
    ASSERT_EQ(engine.GetSceneManager().GetPersistentScene().FindObjectOfType<Rigidbody>(), body);

    const float heightBefore = body->GetTransform().GetPosition().y;
    body->AddForce({0, 10, 0});
    // Both calls arrive while no live world holds the body, so they must not reach into the old
    // one.
    body->SetVelocity({1, 0, 0});
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(body->GetTransform().GetPosition().y, heightBefore) << "nothing steps it in a dead world";

    // Switching off and on is what makes the body join a world again; the move between scenes
    // alone does not.
    body->SetEnabled(false);
    body->SetEnabled(true);
    engine.RunFrames(10);
    EXPECT_LT(body->GetTransform().GetPosition().y, heightBefore) << "re-enabled, it falls in its new scene's world";
    // Loading a scene does not clear the persistent one, so the body is destroyed by hand, with a
    // frame to carry it out.
    GameObject::Destroy(&body->GetGameObject());
    engine.RunFrames(1);
}

}  // namespace
}  // namespace engine
