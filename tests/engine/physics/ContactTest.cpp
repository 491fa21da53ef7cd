// Contact and trigger reports: once per change of a pair, to both parties, with what the handlers need; parties
// that leave the world while touching.
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"
#include "engine/physics/Collider.h"

namespace engine::testing {
namespace {

class ContactTest : public PhysicsTest {
protected:
    // A 1 m crate whose collider sits on a child object, so body object and collider object differ.
    GameObject* Crate(const glm::vec3& position, Rigidbody** body = nullptr, BoxCollider** box = nullptr) {
        GameObject* crate = scene->CreateGameObject("Crate");
        crate->tag = "Player";
        crate->GetTransform().SetPosition(position);
        Rigidbody* rigidbody = crate->AddComponent<Rigidbody>();
        rigidbody->mass = 10.0f;
        GameObject* shell = scene->CreateGameObject("Shell", &crate->GetTransform());
        BoxCollider* collider = shell->AddComponent<BoxCollider>();
        if (body) *body = rigidbody;
        if (box) *box = collider;
        return crate;
    }
};

TEST_F(ContactTest, ATouchIsReportedOnceToBothPartiesWithTheOtherSidesDetails) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;
    GameObject* crate = Crate({0, 2.0f, 0}, &body, &box);
    auto* crateLog = crate->AddComponent<ContactLog>();
    auto* shellLog = box->GetGameObject().AddComponent<ContactLog>();
    Seconds(2.0f);  // falls 1.5 m, then rests
    EXPECT_EQ(groundLog->enters, 1);
    EXPECT_EQ(crateLog->enters, 1);
    EXPECT_EQ(shellLog->enters, 1);  // the collider's own object hears it too
    EXPECT_EQ(groundLog->exits + crateLog->exits, 0);

    const Collision& seenByGround = groundLog->lastEnter;
    EXPECT_EQ(seenByGround.gameObject, crate);  // the body object, whose tag game code tests
    EXPECT_EQ(seenByGround.collider, box);
    EXPECT_EQ(seenByGround.rigidbody, body);
    ASSERT_FALSE(seenByGround.contacts.empty());
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);  // from the crate towards the ground
    EXPECT_NEAR(seenByGround.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_LT(seenByGround.relativeVelocity.y, -4.5f);  // the crate met the ground at about 5.4 m/s

    const Collision& seenByCrate = crateLog->lastEnter;
    EXPECT_EQ(seenByCrate.gameObject, ground);
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    EXPECT_EQ(seenByCrate.collider, ground->GetComponent<BoxCollider>());
    EXPECT_NEAR(seenByCrate.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_GT(seenByCrate.relativeVelocity.y, 4.5f);

    // Taken away: one exit each.
    crate->GetTransform().SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(groundLog->exits, 1);
    EXPECT_EQ(crateLog->exits, 1);
    EXPECT_EQ(groundLog->lastExit.gameObject, crate);
    EXPECT_TRUE(groundLog->lastExit.contacts.empty());
}

TEST_F(ContactTest, ScrapingAlongAWallIsOneContactAndTouchingAgainIsASecond) {
    Ground();
    GameObject* wall = StaticBox("Wall", {0, 1, 0}, {0.2f, 2, 60});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* box = DynamicBox("Box", {-0.7f, 0.5f, -25}, {1, 1, 1}, 50.0f);
    Rigidbody* body = box->GetComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotation;
    glm::vec3 push(1.0f, 0.0f, 6.0f);  // into the wall while sliding along it
    box->AddComponent<Driver>()->step = [&] { body->SetVelocity({push.x, body->GetVelocity().y, push.z}); };
    Seconds(6.0f);
    EXPECT_EQ(wallLog->enters, 1);
    EXPECT_EQ(wallLog->exits, 0);
    EXPECT_GT(box->GetTransform().GetPosition().z, 5.0f);
    push = {-1.0f, 0.0f, 0.0f};
    Seconds(0.5f);
    EXPECT_EQ(wallLog->exits, 1);
    push = {1.0f, 0.0f, 0.0f};
    Seconds(1.0f);
    EXPECT_EQ(wallLog->enters, 2);
    EXPECT_EQ(wallLog->exits, 1);
}

TEST_F(ContactTest, ABodyWithSeveralCollidersIsOneParty) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* cart = scene->CreateGameObject("Cart");
    cart->GetTransform().SetPosition({0, 0.6f, 0});
    cart->AddComponent<Rigidbody>()->mass = 20.0f;
    GameObject* left = scene->CreateGameObject("Left", &cart->GetTransform());
    left->GetTransform().SetLocalPosition({-0.4f, 0, 0});
    left->AddComponent<BoxCollider>();
    GameObject* right = scene->CreateGameObject("Right", &cart->GetTransform());
    right->GetTransform().SetLocalPosition({0.4f, 0, 0});
    right->AddComponent<BoxCollider>();
    Seconds(1.0f);
    EXPECT_EQ(groundLog->enters, 1);
    EXPECT_EQ(World().GetTouchingPairCount(), 2);
    // One side taken away (the centre of mass still over the other): the cart still touches, so no exit.
    left->SetActive(false);
    Seconds(0.2f);
    EXPECT_EQ(groundLog->exits, 0);
    right->SetActive(false);
    Steps(1);
    EXPECT_EQ(groundLog->exits, 1);
}

TEST_F(ContactTest, TriggersReportTheCrossingColliderAndLetItThrough) {
    GameObject* zone = StaticBox("Zone", {0, 3, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    BoxCollider* ballCollider = nullptr;
    GameObject* ball = Crate({0, 6, 0}, nullptr, &ballCollider);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Seconds(1.5f);
    EXPECT_LT(ball->GetTransform().GetPosition().y, 1.0f);
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_EQ(zoneLog->lastTrigger, ballCollider);
    EXPECT_EQ(ballLog->triggerEnters, 1);
    EXPECT_EQ(ballLog->triggerExits, 1);
    EXPECT_EQ(ballLog->lastTrigger, zone->GetComponent<BoxCollider>());
    EXPECT_EQ(zoneLog->enters + ballLog->enters, 0);
    const std::vector<std::string> order = {"trigger-enter:Shell", "trigger-exit:Shell"};
    EXPECT_EQ(zoneLog->journal, order);
}

TEST_F(ContactTest, ATriggerOnAMovingBodyMeetsStaticColliders) {
    GameObject* post = StaticBox("Post", {0, 1, 0}, {1, 2, 1});
    auto* postLog = post->AddComponent<ContactLog>();
    GameObject* probe = DynamicBox("Probe", {-5, 1, 0}, {0.5f, 0.5f, 0.5f});
    probe->GetComponent<BoxCollider>()->isTrigger = true;
    Rigidbody* body = probe->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({5, 0, 0});
    Seconds(2.0f);
    EXPECT_GT(probe->GetTransform().GetPosition().x, 4.0f);
    EXPECT_EQ(postLog->triggerEnters, 1);
    EXPECT_EQ(postLog->triggerExits, 1);
}

using Journal = std::shared_ptr<std::vector<std::string>>;

// Writes what it hears into a journal it shares with the test, so calls made while the scene closes show too.
class Witness : public Component {
public:
    Journal journal;
    void FixedUpdate() override {
        if (journal->empty() || journal->back() != "step") journal->push_back("step");
    }
    void OnCollisionExit(const Collision& collision) override {
        journal->push_back(GetGameObject().name + " exit " + collision.gameObject->name);
    }
    void OnTriggerExit(Collider& other) override {
        journal->push_back(GetGameObject().name + " trigger-exit " + other.GetGameObject().name);
    }
};

// Hides another object from its own OnDisable, the way a controller switches off what it owns.
class HideOnDisable : public Component {
public:
    GameObject* target = nullptr;
    Journal journal;
    void OnDisable() override {
        journal->push_back("OnDisable begins");
        target->SetActive(false);
        journal->push_back("OnDisable ends");
    }
};

// A crate resting on the ground inside a trigger zone; ground, zone and crate write what they hear to one
// journal. Exits of a party that leaves wait for the contact dispatch after the next step.
class LeavingTest : public ContactTest {
protected:
    void SetUp() override {
        ContactTest::SetUp();
        ground = Ground();
        zone = StaticBox("Zone", {0, 0.5f, 0}, {4, 1, 4});
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        crate = Crate({0, 0.5f, 0});
        for (GameObject* party : {ground, zone, crate}) party->AddComponent<Witness>()->journal = journal;
        Seconds(0.5f);
        ASSERT_EQ(World().GetTouchingPairCount(), 2);
        journal->clear();
    }
    // After the crate left, and once more after the step that follows.
    void ExpectExitsAtTheNextDispatch(const std::vector<std::string>& before) {
        EXPECT_EQ(*journal, before) << "no exit inside the call that made the crate leave";
        Steps(1);
        std::vector<std::string> after = before;
        for (const char* line : {"step", "Zone trigger-exit Shell", "Ground exit Crate"}) after.push_back(line);
        EXPECT_EQ(*journal, after) << "the exits, once, after the next step; the hidden crate hears nothing";
        Seconds(0.2f);
        EXPECT_EQ(journal->size(), after.size() + 1) << "only the next step's marker";
    }

    Journal journal = std::make_shared<std::vector<std::string>>();
    GameObject* ground = nullptr;
    GameObject* zone = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(LeavingTest, ADeactivatedPartyEndsItsPairsAtTheNextDispatchAndHearsNothing) {
    crate->SetActive(false);
    ExpectExitsAtTheNextDispatch({});
    crate->SetActive(true);
    Seconds(0.2f);
    EXPECT_EQ(World().GetTouchingPairCount(), 2) << "back, it touches both again";
}

TEST_F(LeavingTest, ExitsNeverRunInsideAnotherComponentsOnDisable) {
    auto* keeper = scene->CreateGameObject("Keeper")->AddComponent<HideOnDisable>();
    keeper->target = crate;
    keeper->journal = journal;
    keeper->SetEnabled(false);
    ExpectExitsAtTheNextDispatch({"OnDisable begins", "OnDisable ends"});
}

TEST_F(LeavingTest, AClosingSceneHearsNoExits) {
    engine.GetSceneManager().Register("Elsewhere", 1, [](Scene&) {});
    (void)engine.GetSceneManager().LoadSceneAsync("Elsewhere");
    Steps(1);  // the old scene is torn down here
    EXPECT_EQ(engine.GetSceneManager().GetActiveScene()->GetName(), "Elsewhere");
    Seconds(0.2f);
    EXPECT_TRUE(journal->empty()) << journal->front();
}

// Counts into an outside number, so calls after destruction would show.
class CallCounter : public Component {
public:
    int* calls = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*calls; }
    void OnCollisionExit(const Collision&) override { ++*calls; }
};

// Its exit would come at the next dispatch and name an object that is gone by then, so nobody hears it; the
// pairs still end, and the next crate is a new touch.
TEST_F(ContactTest, ADestroyedPartyEndsItsPairsSilentlyAndIsNeverCalled) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* crate = Crate({0, 0.5f, 0});
    int crateCalls = 0;
    crate->AddComponent<CallCounter>()->calls = &crateCalls;
    Seconds(0.5f);
    ASSERT_EQ(crateCalls, 1);
    GameObject::Destroy(crate);
    Steps(1);  // removed at the end of this frame
    EXPECT_EQ(World().GetBodyCount(), 0);
    EXPECT_EQ(World().GetTouchingPairCount(), 0);
    Seconds(0.5f);
    EXPECT_EQ(crateCalls, 1);
    EXPECT_EQ(groundLog->exits, 0);
    Crate({0, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(groundLog->enters, 2);
    EXPECT_EQ(groundLog->exits, 0);
}

// Hides its own object at the first touch, as a lift pad does.
class HideOnTouch : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override {
        if (collision.gameObject->CompareTag("Player")) GetGameObject().SetActive(false);
    }
};

TEST_F(ContactTest, AHandlerHidingItsOwnObjectEndsThePairInTheSameDispatch) {
    Ground();
    GameObject* pad = StaticBox("Pad", {0, 0.05f, 0}, {3, 0.1f, 3});
    auto* padLog = pad->AddComponent<ContactLog>();
    pad->AddComponent<HideOnTouch>();
    GameObject* crate = Crate({0, 1.5f, 0});
    auto* crateLog = crate->AddComponent<ContactLog>();
    int framesWithPadEnter = 0;
    for (int i = 0; i < 60 && framesWithPadEnter == 0; ++i) {
        Steps(1);
        if (padLog->enters > 0) framesWithPadEnter = 1;
    }
    ASSERT_EQ(padLog->enters, 1);
    // In the same frame: the crate heard the pad arrive and leave; the hidden pad hears nothing more.
    ASSERT_GE(crateLog->journal.size(), 2u);
    EXPECT_EQ(crateLog->journal[0], "enter:Pad");
    EXPECT_EQ(crateLog->journal[1], "exit:Pad");
    EXPECT_EQ(padLog->exits, 0);
    Seconds(1.0f);
    EXPECT_EQ(crateLog->enters, 2);  // then it lands on the ground below
}

TEST_F(ContactTest, KinematicAndStaticPartiesNeverReportEachOther) {
    GameObject* wall = StaticBox("Wall", {0, 1, 0}, {0.2f, 2, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* mover = StaticBox("Mover", {-3, 1, 0}, {1, 1, 1});
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 150; ++i) {
        mover->GetTransform().Translate({0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(mover->GetTransform().GetPosition().x, 2.5f);  // straight through
    EXPECT_EQ(wallLog->enters, 0);
}

}  // namespace
}  // namespace engine::testing
