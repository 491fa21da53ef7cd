// Hazards and moving props: mines and the shield, vibration only while haptics are on, a lift that carries the
// car, the vertical mover's timing, the steady turn, the spinning pickup, the turning platform and the sign that
// faces the camera.
#include <cmath>

#include <glm/geometric.hpp>

#include "WorldTestScene.h"
#include "engine/core/Assert.h"
#include "engine/core/Device.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/AlertOff.h"
#include "game/world/CollisionCar.h"
#include "game/world/Lift.h"
#include "game/world/Mine.h"
#include "game/world/MoveLoop.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/Rotate.h"
#include "game/world/RotateObj.h"
#include "game/world/Rotator.h"
#include "tests/game/core/AccessibilityStore.h"

namespace game::test {
namespace {

// Places mines, pads, movers and signs on flat ground, advances the world in fixed steps and
// checks what they do to the car, the level fake and themselves. Contacts come mostly from a
// driven car or crate, while some mover and pad methods are called directly to leave timing out.
// The level fake keeps its counters and its raised shield for the length of a test, so tests that
// loop over cases reset what they read. Expected heights and angles follow from each component's
// duration or speed, so a changed step count needs its figures worked out again.
class HazardTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground();
        level = AddLevel();
    }
    // Takes the point on the ground and lifts the box by half its 0.5 m height, so it stands on
    // that point.
    Mine* AddMine(const glm::vec3& position) {
        engine::GameObject* mine = StaticBox("Mine", position + glm::vec3(0, 0.25f, 0), {1.0f, 0.5f, 1.0f});
        mine->GetComponent<engine::BoxCollider>()->isTrigger = true;
        return mine->AddComponent<Mine>();
    }
    FakeWorldLevel* level = nullptr;
};

TEST_F(HazardTest, AMineBlowsTheCarUpAndFailsTheLevelOnlyWhileTheShieldIsDown) {
    struct Case {
        const char* name;
        bool shield;
        int fails;
        bool blown;
    };
    for (const Case c : {Case{"shield down", false, 1, true}, Case{"shield up", true, 0, false}}) {
        SCOPED_TRACE(c.name);
        level->fails = 0;
        // Set for each case because a fail leaves the shield raised in the fake.
        level->shield = c.shield;
        Mine* mine = AddMine({0, 0, 6});
        MakeCar({0, 0, 0});
        Steps(5);
        // The device's count keeps running, so only the difference across the drive belongs to
        // this case.
        const int vibrations = engine::Device::VibrationCount();
        Drive({0, 0, 4.0f});
        float highest = 0.0f;
        // The height is sampled at each step, since the peak lies somewhere in the middle of the
        // run. If the car's root rests about 0.5 m up, a rise of 0.8 m takes it to about 1.3 m,
        // well over the 1.0 limit, while a car that is not blown up stays under 0.6.
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            if (car.Position().y > highest) highest = car.Position().y;
            if (level->fails && car.driven) car.driven = false;  // the fail takes the controls away
        }
        EXPECT_EQ(level->fails, c.fails);
        EXPECT_EQ(engine::Device::VibrationCount() - vibrations, c.fails);
        // 200,000 N over one 0.02 s step on 1,000 kg: 4 m/s upwards, about 0.8 m of rise.
        if (c.blown) EXPECT_GT(highest, 1.0f); else EXPECT_LT(highest, 0.6f);
        EXPECT_TRUE(mine->IsActiveAndEnabled()) << "the mine stays live";
        engine::GameObject::Destroy(car.root);
        engine::GameObject::Destroy(&mine->GetGameObject());
        // Leaves time for the old car and mine to go before the next case builds at the same
        // place.
        Steps(2);
    }
}

TEST_F(HazardTest, OfTwoMinesEnteredInOneStepOnlyTheFirstFailsAndOthersThanTheCarSetNoneOff) {
    // Both mines lie at z = 4, so the front of the car reaches them in the same step. The fake
    // raises the shield inside FailLevel, and the second mine then finds it up.
    AddMine({-0.6f, 0, 4});
    AddMine({0.6f, 0, 4});
    engine::GameObject* crate = StaticBox("Crate", {0, 0.5f, 8}, {1, 1, 1});
    crate->AddComponent<engine::Rigidbody>()->mass = 20.0f;
    // The speed is set again at every step, so friction with the ground can't stop the crate short
    // of the mines.
    crate->AddComponent<StepDriver>()->step = [crate] {
        crate->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, -3});
    };
    // At 3 m/s the crate covers 6 m in this time, from z = 8 to beyond the mines at z = 4.
    Seconds(2.0f);
    EXPECT_EQ(level->fails, 0) << "a crate is not the car";
    MakeCar({0, 0, -2});
    Drive({0, 0, 4.0f});
    Seconds(2.0f);
    EXPECT_EQ(level->fails, 1);
}

TEST_F(HazardTest, ALiftCarriesTheCarUpWithItsPlatformAndGoesOutOfUse) {
    // Shaft -> Platform (kinematic deck, keyed 3 m up over 2 s) -> Pad (Lift).
    engine::GameObject* shaft = scene->CreateGameObject("Shaft");
    shaft->GetTransform().SetPosition({0, 0, 8});
    engine::GameObject* platform = scene->CreateGameObject("Platform", &shaft->GetTransform());
    platform->AddComponent<engine::BoxCollider>()->size = {4, 0.2f, 6};
    platform->GetTransform().SetLocalPosition({0, 0.1f, 0});
    platform->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* animator = platform->AddComponent<PlatformAnimator>();
    // The positions are local to the shaft, which is why z is 0 although the platform stands at z
    // = 8 in the world.
    animator->keys = {{0.0f, {0, 0.1f, 0}, {0, 0, 0}, ""}, {2.0f, {0, 3.1f, 0}, {0, 0, 0}, ""}};
    animator->SetEnabled(false);
    engine::GameObject* pad = scene->CreateGameObject("Pad", &platform->GetTransform());
    // The pad reaches from 0.1 to 0.2 m above the platform's origin and so lies right on top of
    // the deck, where the falling car meets it first.
    pad->GetTransform().SetLocalPosition({0, 0.15f, 0});
    pad->AddComponent<engine::BoxCollider>()->size = {3.0f, 0.1f, 3.0f};
    Lift* lift = pad->AddComponent<Lift>();

    MakeCar({0, 0.35f, 8});  // dropped onto the pad
    Seconds(0.5f);
    EXPECT_EQ(car.root->GetTransform().GetParent(), &platform->GetTransform()) << "the car rides the platform";
    EXPECT_FALSE(lift->GetGameObject().IsActiveSelf()) << "the pad acts once";
    EXPECT_TRUE(animator->IsEnabled());
    Seconds(3.0f);
    EXPECT_NEAR(platform->GetTransform().GetPosition().y, 3.1f, 1e-4f);
    // The last key puts the platform's origin at 3.1, and half the deck's thickness makes its top
    // 3.2. The car's root rests 0.5 above that; the pad is inactive by now and adds no height.
    EXPECT_NEAR(car.Position().y, 3.2f + 0.5f, 0.1f) << "the car rose with the deck";
    EXPECT_NEAR(car.Position().z, 8.0f, 0.1f);
}

TEST_F(HazardTest, ALiftPadTheCarsBodyCrossesCarriesTheWholeCar) {
    // The levels' lift: a floor flush with the ground and, across it, a pad the body passes through (the real
    // car's wheels are rays, so nothing of it touches a pad lying on the floor).
    engine::GameObject* platform = scene->CreateGameObject("Platform");
    platform->GetTransform().SetPosition({0, 0, 8});
    platform->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* animator = platform->AddComponent<PlatformAnimator>();
    // This platform has no parent, so its local positions are world positions and the keys have to
    // repeat z = 8.
    animator->keys = {{0.0f, {0, 0, 8}, {0, 0, 0}, ""}, {2.0f, {0, 2.4f, 8}, {0, 0, 0}, ""}};
    animator->SetEnabled(false);
    engine::GameObject* floor = scene->CreateGameObject("Floor", &platform->GetTransform());
    // Half the thickness of 0.3 puts the top at y = 0, so the car meets no step when it drives on.
    floor->GetTransform().SetLocalPosition({0, -0.15f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {3.6f, 0.3f, 8.4f};
    engine::GameObject* pad = scene->CreateGameObject("Pad", &platform->GetTransform());
    // The trigger spans 0.3 to 1.7 m in height, which keeps it off the ground and in the path of
    // the body.
    pad->GetTransform().SetLocalPosition({0, 1.0f, 1.5f});
    auto* trigger = pad->AddComponent<engine::BoxCollider>();
    trigger->size = {3.0f, 1.4f, 0.5f};
    trigger->isTrigger = true;
    pad->AddComponent<Lift>();

    MakeCar({0, 0, 0});
    Drive({0, 0, 3.0f});
    // Ends in the step that switches the pad off. The cap of 300 steps, 6 s at 0.02 s each, lets
    // the assertion below report a pad that was not crossed.
    for (int i = 0; i < 300 && pad->IsActiveSelf(); ++i) Steps(1);
    car.driven = false;
    ASSERT_FALSE(pad->IsActiveSelf()) << "the body crossing the pad started the lift";
    EXPECT_TRUE(animator->IsEnabled());
    // The collider that enters the pad sits on a child of the root, so the lift has to find its
    // way up to the root. Parenting the collider's own object would tear it off the car and leave
    // the root without its child.
    EXPECT_EQ(car.root->GetTransform().GetParent(), &platform->GetTransform()) << "the car's root rides, not a part of it";
    EXPECT_EQ(car.root->GetTransform().GetChildCount(), 1) << "its collider stays on it";
}

TEST_F(HazardTest, ALoopingMoverReachesItsHeightInOneTimerAndIsBackInTwoAndALoneOneWaitsToBeAsked) {
    engine::GameObject* looping = scene->CreateGameObject("Looping");
    auto* mover = looping->AddComponent<MoveLoop>();
    mover->loop = true;
    mover->endValue = 3.0f;
    mover->timer = 2.0f;
    engine::GameObject* idle = scene->CreateGameObject("Idle");
    auto* asked = idle->AddComponent<MoveLoop>();
    asked->endValue = 2.0f;
    asked->timer = 1.0f;

    // The tween is made in the first frame's Start and advances in that frame already.
    const double start = engine::Time::CurrentTime();
    // Runs single steps up to a time counted from start, so calls must ask for rising times. The
    // 1e-6 absorbs rounding in the summed steps, which could otherwise let one step too many run.
    auto heightAt = [&](double seconds) {
        while (engine::Time::CurrentTime() - start < seconds - 1e-6) Steps(1);
        return looping->GetTransform().GetLocalPosition().y;
    };
    // OutQuad is 1 - (1 - t)^2: after 1 s of the 2 s timer that is 1 - 0.25 = 0.75, or a height of
    // 2.25.
    EXPECT_NEAR(heightAt(1.0), 3.0f * 0.75f, 0.05f) << "halfway with the default OutQuad ease";
    EXPECT_NEAR(heightAt(2.0), 3.0f, 1e-3f);
    EXPECT_NEAR(heightAt(4.0), 0.0f, 1e-3f);
    EXPECT_NEAR(heightAt(6.0), 3.0f, 1e-3f);
    EXPECT_NEAR(heightAt(8.0), 0.0f, 1e-3f);
    EXPECT_EQ(idle->GetTransform().GetLocalPosition().y, 0.0f) << "loop false: no move until asked";

    asked->Moving();
    Seconds(1.5f);
    EXPECT_NEAR(idle->GetTransform().GetLocalPosition().y, 2.0f, 1e-4f);
    // Takes the total to 3.5 s. With a timer of 1 s a looping mover would by then be on its way
    // down for the second time.
    Seconds(2.0f);
    EXPECT_NEAR(idle->GetTransform().GetLocalPosition().y, 2.0f, 1e-4f) << "runs once";
}

TEST_F(HazardTest, TheMoverHoldsTheCarWhileMovingAndReleasesOnlyACarRidingOnIt) {
    engine::GameObject* moverObject = scene->CreateGameObject("Mover");
    auto* mover = moverObject->AddComponent<MoveLoop>();
    // A car root (its controller never wakes: the object is inactive while it is built) and a plain crate.
    engine::GameObject* rider = scene->CreateGameObject("CarRoot", &moverObject->GetTransform());
    rider->SetActive(false);
    rider->AddComponent<Valtro_CarControllerV3>();
    rider->GetTransform().SetLocalPosition({1, 2, 3});
    engine::GameObject* crate = scene->CreateGameObject("Crate", &moverObject->GetTransform());
    // Moved after the children are attached, so world and local placement differ: the rider is at
    // 5 + 2 = 7 in the world and would drop to 2 if it kept its local position when let go.
    moverObject->GetTransform().SetPosition({0, 5, 0});

    mover->OnStartMove();
    EXPECT_EQ(level->pauses, 1);
    // Looks for the car among its children by its controller, so the crate, which has none, stays
    // attached.
    mover->OnCompleteMove();
    EXPECT_EQ(level->releases, 1);
    EXPECT_EQ(rider->GetTransform().GetParent(), nullptr);
    EXPECT_NEAR(rider->GetTransform().GetPosition().y, 7.0f, 1e-5f) << "keeps its world placement";
    EXPECT_EQ(crate->GetTransform().GetParent(), &moverObject->GetTransform());
}

TEST_F(HazardTest, AKeyedMoverHoldsTheCarForItsWayUpAndThenLetsItGo) {
    engine::GameObject* deck = scene->CreateGameObject("Deck");
    auto* mover = deck->AddComponent<MoveLoop>();
    mover->endValue = 3.0f;
    mover->timer = 2.0f;
    auto* animator = deck->AddComponent<PlatformAnimator>();
    // The animator only sends its messages here; the height comes from the mover's own tween,
    // started by the "Moving" key.
    animator->moves = false;
    // Two keys share time 0 so that the car is held as the movement starts. The last key matches
    // the mover's timer of 2 s, so the release comes when the deck has arrived.
    animator->keys = {{0.0f, {}, {}, "OnStartMove"}, {0.0f, {}, {}, "Moving"}, {2.0f, {}, {}, "OnCompleteMove"}};
    animator->SetEnabled(false);
    engine::GameObject* rider = scene->CreateGameObject("CarRoot", &deck->GetTransform());
    rider->SetActive(false);
    rider->AddComponent<Valtro_CarControllerV3>();
    Seconds(1.0f);
    EXPECT_EQ(level->pauses, 0) << "nothing until the animation is enabled";

    animator->SetEnabled(true);
    // No step runs in between: the key at 0 s is sent within the enabling call.
    EXPECT_EQ(level->pauses, 1);
    Seconds(1.0f);
    EXPECT_GT(deck->GetTransform().GetLocalPosition().y, 1.0f);
    EXPECT_EQ(level->releases, 0);
    // The total is now 2.1 s, just past the last key at 2 s.
    Seconds(1.1f);
    EXPECT_NEAR(deck->GetTransform().GetLocalPosition().y, 3.0f, 1e-3f);
    EXPECT_EQ(level->releases, 1);
    EXPECT_EQ(rider->GetTransform().GetParent(), nullptr);
    Seconds(3.0f);
    EXPECT_EQ(level->pauses, 1) << "played once";
    EXPECT_EQ(level->releases, 1);
}

TEST_F(HazardTest, ALoopingAnimationCallsEachKeyedMessageOncePerTurn) {
    engine::GameObject* table = scene->CreateGameObject("Table");
    auto* mover = table->AddComponent<MoveLoop>();
    auto* animator = table->AddComponent<PlatformAnimator>();
    animator->SetEnabled(false);
    animator->loop = true;
    animator->keys = {{0.0f, {}, {0, 0, 0}, "OnStartMove"}, {1.0f, {}, {0, 360, 0}, "OnCompleteMove"}};
    (void)mover;
    // Enabling sends the key at 0 s at once, so the keys and the loop flag have to be set by then.
    animator->SetEnabled(true);
    Seconds(3.5f);
    ASSERT_GT(animator->PlayedSeconds(), 3.4f);
    EXPECT_EQ(level->pauses, 4) << "at 0, 1, 2 and 3 s: each turn starts as the last one ends";
    EXPECT_EQ(level->releases, 3);
    // Taken from the played time and not from 3.5 s, since whole frames need not add up to exactly
    // that. At 3.5 s the remainder of 0.5 would give 180 degrees.
    const float turn = std::fmod(animator->PlayedSeconds(), 1.0f) * 360.0f;
    EXPECT_NEAR(table->GetTransform().GetLocalEulerAngles().y, turn, 0.5f) << "a full turn a second";
}

TEST_F(HazardTest, RotateTurnsAboutTheWorldVerticalAtAHundredDegreesASecondKeepingItsTilt) {
    // The same 0.9 s is run as 27 long frames and as 108 short ones; a turn counted per frame
    // instead of per second would fail at least one of them.
    for (const float frame : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(frame);
        engine::GameObject* sign = scene->CreateGameObject("Sign");
        sign->GetTransform().SetEulerAngles({20.0f, 10.0f, 0.0f});
        sign->AddComponent<Rotate>();
        engine.RunFrames(1, frame);  // Start takes the angles
        const glm::vec3 before = sign->GetTransform().GetEulerAngles();
        const int frames = static_cast<int>(std::lround(0.9 / frame));
        engine.RunFrames(frames, frame);
        const glm::vec3 after = sign->GetTransform().GetEulerAngles();
        EXPECT_NEAR(after.x, 20.0f, 1e-2f);
        EXPECT_NEAR(after.z, 0.0f, 1e-2f);
        // Adding 360 before taking the remainder keeps a turn through north positive: from 350 to
        // 80 degrees gives -270 + 360 = 90, which is 0.9 s at 100 degrees a second.
        EXPECT_NEAR(std::fmod(after.y - before.y + 360.0f, 360.0f), 90.0f, 0.05f);
        engine::GameObject::Destroy(sign);
    }
}

TEST_F(HazardTest, APickupSpinsOnceEveryTwoSecondsAndVanishesWhenAnythingEntersIt) {
    engine::GameObject* pickup = scene->CreateGameObject("Pickup");
    pickup->GetTransform().SetPosition({0, 0.5f, 5});
    pickup->AddComponent<engine::SphereCollider>()->isTrigger = true;
    pickup->AddComponent<RotateObj>();
    Seconds(0.5f);
    // A full turn in 2 s is 180 degrees a second, so 0.5 s gives 90 and 1.5 s gives 270. The early
    // reading tells linear from eased: OutQuad would already be at about 157 degrees.
    EXPECT_NEAR(pickup->GetTransform().GetLocalEulerAngles().y, 90.0f, 1.0f) << "linear";
    Seconds(1.0f);
    EXPECT_NEAR(pickup->GetTransform().GetLocalEulerAngles().y, 270.0f, 1.0f);
    EXPECT_TRUE(pickup->IsActiveSelf());

    engine::GameObject* crate = StaticBox("Crate", {0, 0.5f, 8}, {1, 1, 1});
    crate->AddComponent<engine::Rigidbody>()->mass = 20.0f;
    crate->AddComponent<StepDriver>()->step = [crate] {
        crate->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, -3});
    };
    // The crate's front starts at z = 7.5 and travels 4.5 m, which takes it through the pickup at
    // z = 5.
    Seconds(1.5f);
    EXPECT_FALSE(pickup->IsActiveSelf()) << "no tag is tested";
}

TEST_F(HazardTest, APadOnAPlatformWithoutItsAnimationIsRefused) {
    MakeCar({0, 0, 0});
    // Has no parent, so there is no platform above the pad whose animation could be started.
    engine::GameObject* bare = StaticBox("BarePad", {20, 0.05f, 0}, {2, 0.1f, 2});
    auto* lonely = bare->AddComponent<Rotator>();
    // Must exist before the call so that the failed assertion is caught and counted.
    engine::AssertCapture capture;
    // Called by hand with the car's collider, as the car itself stands 20 m away.
    lonely->OnTriggerEnter(*car.root->GetComponentInChildren<engine::BoxCollider>());
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_FALSE(bare->IsActiveSelf()) << "the pad still goes out of use";
}

TEST_F(HazardTest, ASignFacesTheMainCameraAndDestroysItselfAfterItsDelay) {
    engine::GameObject* camera = scene->CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->GetTransform().SetPosition({10, 0, 0});
    engine::GameObject* sign = scene->CreateGameObject("Sign");
    // Inactive while the fields are filled in, so the component wakes with its delay already set.
    sign->SetActive(false);
    auto* alert = sign->AddComponent<AlertOff>();
    alert->isDestructable = true;
    alert->DestroyAfter = 1.0f;
    sign->SetActive(true);
    Steps(2);
    EXPECT_NEAR(sign->GetTransform().Forward().x, 1.0f, 1e-4f);
    // A Ref turns false once its object is destroyed, whereas the plain pointer could not be
    // tested after that.
    engine::Ref<engine::GameObject> handle(sign);
    // With the two steps above this is about 0.94 s, just short of the 1 s delay; the next 0.2 s
    // goes past it.
    Seconds(0.9f);
    EXPECT_TRUE(handle);
    Seconds(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(HazardTest, AHitOrAMineVibratesOnlyWhileHapticsAreOn) {
    AccessibilityStore store;
    struct Case {
        const char* name;
        bool haptics;
        bool mine;
        int vibrations;
    };
    // Nothing is cleared away between cases, so each one is built 40 m further along x, out of
    // reach of the earlier cars, walls and mines.
    float x = 0.0f;
    for (const Case c : {Case{"wall, on", true, false, 1}, Case{"wall, off", false, false, 0},
                         Case{"mine, on", true, true, 1}, Case{"mine, off", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        AccessibilityPreferences::SetHaptics(c.haptics);
        level->crashes = level->fails = 0;
        // The third case fails the level and so raises the shield. Left up, it would keep the mine
        // of the fourth case from counting a fail.
        level->shield = false;
        if (c.mine) {
            AddMine({x, 0, 4});
        } else {
            StaticBox("Wall", {x, 1, 4}, {4, 2, 0.2f})->AddComponent<CollisionCar>();
        }
        const int before = engine::Device::VibrationCount();
        MakeCar({x, 0, 0});
        Steps(5);
        Drive({0, 0, 4.0f});
        Seconds(2.0f);
        // A wall counts as a crash and a mine as a fail, so the sum is 1 for either kind. It also
        // proves that the hit took place, without which no vibration would mean nothing.
        EXPECT_EQ(level->crashes + level->fails, 1) << "the hit counts either way";
        EXPECT_EQ(engine::Device::VibrationCount() - before, c.vibrations);
        x += 40.0f;
    }
}

}  // namespace
}  // namespace game::test
