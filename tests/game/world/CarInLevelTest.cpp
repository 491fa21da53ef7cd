// The level world with a real car: the camera pivot's opening sweep and view-blocking rule, and turning
// platforms that carry the car's root, touched or crossed, held by the level while they turn.
#include <algorithm>

#include <glm/geometric.hpp>

#include "FakeWorldLevel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/AudioController.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/Desi_valtro.h"
#include "game/world/FinishPoint.h"
#include "game/world/Mine.h"
#include "game/world/MoveLoop.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/Rotator.h"
#include "game/world/ob.h"
#include "tests/game/core/AccessibilityStore.h"
#include "tests/game/vehicle/CarWorld.h"
#include "tests/game/vehicle/FakeLevel.h"

namespace game::test {
namespace {

// Drives a spawned car through small scenes built per test and checks what the camera pivot,
// platforms, slot and mine do to it over time. SetUp supplies the level fakes and a tagged camera
// first; a test then spawns the car, sets up its case and advances time with Drive or Seconds.
// Results are read from the counters in the level fake and from the state of the camera, the car
// body and the transforms. Many checks sit just before or just after a known moment, so the driven
// times add up and can't be changed one by one.
class CarInLevelTest : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        AudioComponents::Register();
        scene = engine.GetSceneManager().GetActiveScene();
        level = scene->CreateGameObject("Level")->AddComponent<FakeWorldLevel>();
        clock = level->GetGameObject().AddComponent<FakeLevel>();
        // FakeWorldLevel provides its own link when enabled, while the vehicle link is provided by
        // hand here. Both are in place before a test spawns the car.
        engine::Link<VehicleLevelLink>::Provide(clock, clock);
        engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<ob>();
        camera->distance = 6.0f;
        camera->rotationXAxis = 20.0f;
        auto* sphere = cameraObject->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.3f;
        // As a trigger the sphere pushes neither the car nor a wall, yet the view ray can still
        // meet it, which is why its 0.3 radius enters the distance expected in the wall test.
        sphere->isTrigger = true;
    }
    // Searches the spawned car's children on each call, so Spawn has to come first.
    Desi_valtro& Pivot() {
        Desi_valtro* pivot = car->GetGameObject().GetComponentInChildren<Desi_valtro>();
        EXPECT_NE(pivot, nullptr) << "the car template carries the camera pivot";
        return *pivot;
    }
    void Seconds(double seconds) { Drive(seconds); }

    engine::Scene* scene = nullptr;
    FakeWorldLevel* level = nullptr;
    FakeLevel* clock = nullptr;
    ob* camera = nullptr;
};

// Neither RotateCam nor SetCamera is called here, so the camera must keep an empty target and the
// distance of 6 from SetUp.
TEST_F(CarInLevelTest, OutsideMainSceneThePivotLeavesTheCameraAlone) {
    Spawn();
    Seconds(1.0);
    EXPECT_FALSE(camera->target);
    EXPECT_EQ(camera->distance, 6.0f);
}

TEST_F(CarInLevelTest, TheOpeningSweepTurnsTheCameraRoundAndStartsTheLevelButNotTheClock) {
    Spawn();
    Desi_valtro& pivot = Pivot();
    pivot.RotateCam();
    EXPECT_EQ(camera->target.Get(), &pivot.GetGameObject());
    EXPECT_EQ(pivot.DistanceToCamMain, 6.0f);
    Seconds(0.1);
    const glm::vec3 carForward = car->GetTransform().Forward();
    const glm::vec3 toCamera = camera->GetTransform().GetPosition() - pivot.GetTransform().GetPosition();
    // The dot product with the car's forward is the signed distance ahead of the pivot: positive
    // in front, negative behind. At a pitch of 25 degrees, for instance, a camera 6 units away
    // would give about 6 x 0.906 = 5.4, so the limit of 4 leaves room for the pitch and for the
    // start of the turn.
    EXPECT_GT(glm::dot(toCamera, carForward), 4.0f) << "the sweep opens in front of the car";

    // The sweep is due to end at 0.2 + 5.4 = 5.6 s. With the 0.1 s already driven this reaches 5.5
    // s, just short of it, and the next 0.2 s reaches 5.7 s, just past it.
    Seconds(5.4);
    EXPECT_EQ(level->starts, 0) << "0.2 s delay + 5.4 s";
    EXPECT_FALSE(camera->started);
    Seconds(0.2);
    EXPECT_EQ(level->starts, 1);
    EXPECT_TRUE(camera->started);
    const glm::vec3 behind = camera->GetTransform().GetPosition() - pivot.GetTransform().GetPosition();
    EXPECT_LT(glm::dot(behind, car->GetTransform().Forward()), -4.0f) << "and ends behind it";
    EXPECT_FALSE(clock->countTime) << "the clock waits for the first throttle";
    // One more second shows that the end of the sweep starts the level a single time.
    Seconds(1.0);
    EXPECT_EQ(level->starts, 1);
}

TEST_F(CarInLevelTest, WithReducedMotionTheLevelStartsAtOnceWithTheCameraBehindTheCar) {
    AccessibilityStore store;
    // Has to be set before RotateCam, which then starts the level within the call itself: the
    // count is checked before any time is driven.
    AccessibilityPreferences::SetReduceMotion(true);
    Spawn();
    Desi_valtro& pivot = Pivot();
    pivot.RotateCam();
    EXPECT_EQ(level->starts, 1) << "no sweep to wait for";
    EXPECT_TRUE(camera->started);
    Seconds(0.1);
    const glm::vec3 behind = camera->GetTransform().GetPosition() - pivot.GetTransform().GetPosition();
    EXPECT_LT(glm::dot(behind, car->GetTransform().Forward()), -4.0f);
    // Longer than the whole 5.6 s sweep, so a start still waiting from it would show up as a
    // second one.
    Seconds(6.0);
    EXPECT_EQ(level->starts, 1);
}

TEST_F(CarInLevelTest, ReversingSwingsTheCameraToTheFrontUnlessMotionIsReducedWhichHoldsItBehindAtOnce) {
    AccessibilityStore store;
    Spawn();
    Pivot().SetCamera();
    Seconds(2.5);
    ASSERT_TRUE(camera->started);
    WaitForEngine();
    auto reverse = [](Valtro_CarControllerV3& c) { c.brakeInput = 1.0f; };  // automatic reverse, then backwards
    // Long enough to stop, change into reverse and swing the camera round; the direction is
    // asserted first because the camera checks mean nothing for a car that is not reversing.
    Drive(3.0, reverse);
    ASSERT_EQ(car->direction, -1);
    EXPECT_TRUE(camera->revert);
    EXPECT_NEAR(camera->rotationYAxis, 180.0f, 5.0f) << "the camera looks back over the car's front";

    // The preference changes in the middle of reversing. As the direction stays -1, the return to
    // 0 degrees can only come from the preference and not from the car driving forwards again.
    AccessibilityPreferences::SetReduceMotion(true);
    Drive(3.0, reverse);
    EXPECT_EQ(car->direction, -1) << "still reversing";
    EXPECT_NEAR(camera->rotationYAxis, 0.0f, 5.0f) << "back behind the car";
}

TEST_F(CarInLevelTest, AWallBehindTheCarPullsTheCameraInUntilTheViewClearsAndItSlidesBackOutOnceGone) {
    Spawn();
    Desi_valtro& pivot = Pivot();
    pivot.SetCamera();  // settles behind at a pitch of 25 degrees
    Seconds(2.5);
    ASSERT_TRUE(camera->started);
    EXPECT_FLOAT_EQ(camera->distance, 6.0f) << "a clear view leaves the distance";

    // 5 m high across the line of sight, 3.5 m behind the pivot: clear once distance x cos 25 < 3.35.
    engine::GameObject* wall = scene->CreateGameObject("Wall");
    // Half the 5 m height puts the lower edge level with the car's root. Half the 0.3 m thickness
    // brings the near face to 3.5 - 0.15 = 3.35 m, the figure used for the clear distance.
    wall->GetTransform().SetPosition(car->GetTransform().GetPosition() + glm::vec3(0, 2.5f, -3.5f));
    wall->AddComponent<engine::BoxCollider>()->size = {20, 5, 0.3f};
    Seconds(0.5);
    EXPECT_NEAR(camera->distance, 6.0f - 0.75f, 0.05f) << "in at 1.5 units a second";
    // The expected stop is 3.65 / 0.9063, about 4.03, where 0.9063 is the cosine of 25 degrees.
    // From 5.25 the camera needs about 0.8 s to get there, so it has been at rest for a while when
    // the distance is read.
    Seconds(2.5);
    // The ray meets the camera's own sphere (0.3 m) before the wall once the sphere pokes out of the wall.
    const float held = camera->distance;
    EXPECT_NEAR(held, (3.35f + 0.3f) / 0.9063f, 0.1f) << "holds where the view clears";
    // Shows that the camera stays put, neither creeping further in nor swinging between blocked
    // and clear.
    Seconds(0.5);
    EXPECT_NEAR(camera->distance, held, 0.05f);

    wall->SetActive(false);
    Seconds(1.0);
    EXPECT_NEAR(camera->distance, held + 1.5f, 0.05f) << "out at 1.5 units a second";
    // After one second the distance is about 5.53, so the last half unit needs only about a third
    // of a second.
    Seconds(2.0);
    EXPECT_GE(camera->distance, 6.0f);
    // The distance grows in whole steps and may pass 6 by up to one of them: with a step of 0.02 s
    // that is 1.5 x 0.02 = 0.03.
    EXPECT_LE(camera->distance, 6.0f + 1.5f * engine::Time::FixedDeltaTime() + 1e-4f) << "back to its first distance";
}

TEST_F(CarInLevelTest, ATurningPlatformCarriesTheCarRoot) {
    engine::GameObject* table = scene->CreateGameObject("Turntable");
    table->GetTransform().SetPosition({0, 0.05f, 0});
    table->AddComponent<engine::BoxCollider>()->size = {8, 0.1f, 8};
    table->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* animator = table->AddComponent<PlatformAnimator>();
    // Each key holds a time, a position, angles in degrees and a message. The position is the same
    // in both, so the table turns 90 degrees in 4 s without moving.
    animator->keys = {{0.0f, {0, 0.05f, 0}, {0, 0, 0}, ""}, {4.0f, {0, 0.05f, 0}, {0, 90, 0}, ""}};
    // Stays off until the pad enables it; otherwise the table would turn before the car had
    // touched anything.
    animator->SetEnabled(false);
    // The wheels touch nothing (they are rays), so the pad is a stop block the car's nose runs into.
    engine::GameObject* pad = scene->CreateGameObject("Pad", &table->GetTransform());
    pad->GetTransform().SetLocalPosition({0, 0.5f, 3.0f});
    pad->AddComponent<engine::BoxCollider>()->size = {6, 0.8f, 0.4f};
    pad->AddComponent<Rotator>();

    Spawn();
    car->GetTransform().SetPosition({0, 0.6f, 0});
    // Each call adds 0.05 m/s until the car does 1 m/s, so it creeps up to the block instead of
    // ramming it, and keeps pressing once it is there.
    Drive(1.5, [this](Valtro_CarControllerV3&) {
        if (body->GetVelocity().z < 1.0f) body->SetVelocity(body->GetVelocity() + glm::vec3(0, 0, 0.05f));
    });
    EXPECT_EQ(car->GetTransform().GetParent(), &table->GetTransform());
    EXPECT_FALSE(pad->IsActiveSelf());
    EXPECT_TRUE(animator->IsEnabled());
    Seconds(4.0);
    EXPECT_NEAR(table->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(car->GetTransform().GetEulerAngles().y, 90.0f, 3.0f) << "the car turned with the table";
    // A car that merely turned on the spot would stay near x = 0. This one stood ahead of the
    // centre, on +z, which a quarter turn to the right carries to +x.
    EXPECT_GT(car->GetTransform().GetPosition().x, 0.5f) << "and was carried round with it";
}

TEST_F(CarInLevelTest, ACarCrossingATurntablesPadIsHeldTurnedWithTheDeckAndLetGoAfter) {
    // As the levels lay a turntable out: the deck holds the car for its keyed quarter turn through its mover.
    engine::GameObject* table = scene->CreateGameObject("Turntable");
    table->GetTransform().SetPosition({0, 0, 0});
    table->AddComponent<engine::Rigidbody>()->isKinematic = true;
    table->AddComponent<MoveLoop>();
    auto* animator = table->AddComponent<PlatformAnimator>();
    // The turn takes 4 s between two rests of 0.5 s. The messages at 0 and 5 s lie outside it, so
    // the car is held before the deck moves and freed only after it has stopped. The empty
    // positions are zero, which is where the table stands.
    animator->keys = {{0.0f, {}, {0, 0, 0}, "OnStartMove"}, {0.5f, {}, {0, 0, 0}, ""},
                      {4.5f, {}, {0, 90, 0}, ""}, {5.0f, {}, {0, 90, 0}, "OnCompleteMove"}};
    animator->SetEnabled(false);
    // The rails leave 2 x (1.7 - 0.1) = 3.2 m between them and turn with the deck as its children.
    for (const float side : {-1.7f, 1.7f}) {
        engine::GameObject* rail = scene->CreateGameObject("Rail", &table->GetTransform());
        rail->GetTransform().SetLocalPosition({side, 0.45f, 0});
        rail->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.9f, 7.9f};
    }
    // The wheels touch nothing (they are rays): the body's collider crossing the pad's trigger starts the turn.
    engine::GameObject* pad = scene->CreateGameObject("Pad", &table->GetTransform());
    pad->GetTransform().SetLocalPosition({0, 1.0f, 1.45f});
    auto* trigger = pad->AddComponent<engine::BoxCollider>();
    trigger->size = {2.6f, 1.4f, 0.5f};
    trigger->isTrigger = true;
    pad->AddComponent<Rotator>();

    Spawn();
    // Makes PauseCar in the fake change this body's constraints; without it only the counters
    // would move and the car would not be held.
    level->held = body;
    car->GetTransform().SetPosition({0, 0.6f, -2.5f});
    // Driven a frame at a time, so the loop ends in the frame where the car gets a parent and its
    // position is read before the deck has begun to turn. After 240 frames, or 4 s, it gives up
    // and the assertion below reports it.
    for (int frame = 0; frame < 240 && !car->GetTransform().GetParent(); ++frame) {
        Drive(1.0 / 60.0, [this](Valtro_CarControllerV3&) {
            if (body->GetVelocity().z < 1.0f) body->SetVelocity(body->GetVelocity() + glm::vec3(0, 0, 0.05f));
        });
    }
    ASSERT_EQ(car->GetTransform().GetParent(), &table->GetTransform()) << "the car boarded the deck";
    EXPECT_FALSE(pad->IsActiveSelf()) << "the pad acts once";
    EXPECT_EQ(level->pauses, 1);
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::FreezeAll);
    const glm::vec3 boarded = car->GetTransform().GetPosition();
    // The nose is the root's z plus half the body's length, and the pad's near face lies at 1.45 -
    // 0.5 / 2 = 1.2.
    EXPECT_NEAR(boarded.z + car->GetGameObject().GetComponentInChildren<engine::BoxCollider>()->size.z * 0.5f, 1.2f, 0.1f)
        << "held where its nose met the pad";

    // Falls in the middle of the turn; the next 2.6 s bring the total to 5.1 s, past the last key
    // at 5 s.
    Drive(2.5);
    EXPECT_EQ(level->releases, 0) << "held while the deck turns";
    EXPECT_EQ(car->GetTransform().GetParent(), &table->GetTransform());
    Drive(2.6);
    EXPECT_NEAR(table->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(car->GetTransform().GetEulerAngles().y, 90.0f, 1.0f) << "turned with the deck";
    // A quarter turn to the right takes a point ahead of the centre (+z) to its right (+x).
    EXPECT_NEAR(car->GetTransform().GetPosition().x, boarded.z, 0.05f);
    // Together the two checks map (x, z) to (z, -x): a car held at x = 0, z = -1 would end at x =
    // -1, z = 0.
    EXPECT_NEAR(car->GetTransform().GetPosition().z, -boarded.x, 0.05f);
    EXPECT_EQ(level->releases, 1);
    EXPECT_EQ(car->GetTransform().GetParent(), nullptr) << "let go at the top of the scene";
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::None);
}

TEST_F(CarInLevelTest, TheSlotPlaysTheParkingJingleOnceAndAMineTheBlast) {
    WithProfile();
    engine::GameObject* audioObject = engine::Resources::Instantiate("Audio/AudioController");
    ASSERT_NE(audioObject, nullptr);
    Seconds(0.1);
    auto* audio = audioObject->GetComponent<AudioController>();
    engine::AudioSource* effects = audio->EffectsSource.Get();
    ASSERT_NE(effects, nullptr);

    engine::GameObject* slot = scene->CreateGameObject("Slot");
    slot->GetTransform().SetPosition({0, 0.5f, 0});
    auto* box = slot->AddComponent<engine::BoxCollider>();
    box->size = {3, 1, 6};
    box->isTrigger = true;
    slot->AddComponent<FinishPoint>();
    Spawn();
    Seconds(0.5);
    EXPECT_EQ(level->completes, 1);
    EXPECT_EQ(effects->GetClip(), audio->park);
    EXPECT_TRUE(effects->IsPlaying());
    // Silenced by hand, so that a playing source further down can only mean that the jingle was
    // started a second time.
    audio->StopSound();
    // A kinematic body ignores gravity, so the car would hang at 3 m and never drop back into the
    // slot.
    body->SetKinematic(false);
    car->GetTransform().SetPosition({0, 3, 0});  // lifted out and dropped back in
    Seconds(1.5);
    EXPECT_EQ(level->completes, 1);
    EXPECT_FALSE(effects->IsPlaying()) << "the jingle plays once";

    car->GetTransform().SetPosition({10, 0.1f, 0});
    Seconds(1.5);  // settles beside the slot; the mine is laid under it at rest
    engine::GameObject* mine = scene->CreateGameObject("Mine");
    mine->GetTransform().SetPosition({10, 0.25f, 0});
    auto* trigger = mine->AddComponent<engine::BoxCollider>();
    trigger->size = {1, 0.5f, 1};
    trigger->isTrigger = true;
    mine->AddComponent<Mine>();
    float fastestUp = 0.0f;
    // Keeps the highest upward speed seen during the half second. Gravity alone takes off about
    // 4.9 m/s in that time, so a single reading at the end could miss the blast.
    Drive(0.5, [&](Valtro_CarControllerV3&) { fastestUp = std::max(fastestUp, body->GetVelocity().y); });
    EXPECT_EQ(level->fails, 1);
    EXPECT_EQ(effects->GetClip(), audio->blastSound);
    EXPECT_GT(fastestUp, 2.0f) << "and blows the car up";
}

}  // namespace
}  // namespace game::test
