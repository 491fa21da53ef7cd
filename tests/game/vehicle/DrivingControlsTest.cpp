// The driving controls prefab with a real car: pedals, wheel, buttons, keyboard axes, the level clock, the
// tutorial layouts of levels 1 and 2, the wheel's picture and the gear button.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_UIController.h"
#include "game/vehicle/Valtro_UISteeringWheelController.h"
#include "engine/core/Link.h"
#include "game/vehicle/VehicleLevelLink.h"
#include "tests/game/vehicle/CarWorld.h"
#include "tests/game/vehicle/FakeLevel.h"

namespace game::test {
namespace {

// Puts the controls prefab, a real car and a FakeLevel into one running engine. Tests queue finger
// or key events, let frames pass with Drive, then read the result from the controls, the car or
// the level.
class DrivingControlsTest : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        // The base SetUp comes first because the level is created in the active scene of its
        // engine. It is then offered through the link, so the controls' calls about the clock and
        // the drive-type switch land where tests can read them.
        level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level")->AddComponent<FakeLevel>();
        engine::Link<VehicleLevelLink>::Provide(level, level);
    }
    void TearDown() override {
        // Withdrawn before the base class tears the world down, so that the link does not outlast
        // the level it points to.
        engine::Link<VehicleLevelLink>::Withdraw(level);
        CarWorld::TearDown();
    }
    // The car and the controls, and one frame so the controls find the car.
    void Build() {
        Spawn("Car2");
        controls = engine::Resources::Instantiate("UI/DrivingControls");
        ASSERT_NE(controls, nullptr);
        buttons = controls->GetComponent<Valtro_MobileButtons>();
        ASSERT_NE(buttons, nullptr);
        Drive(1.0 / 60.0);
    }
    // Returns a reference, so a missing part is reported by throwing: GoogleTest's ASSERT macros
    // work in void functions alone. The exception fails the test and names the path.
    engine::GameObject& Part(const char* path) const {
        engine::Transform* found = controls->GetTransform().Find(path);
        if (!found) throw std::runtime_error(std::string("no ") + path);
        return found->GetGameObject();
    }
    // Asks for activity through the hierarchy, so a part under a switched-off parent counts as
    // hidden too. It says nothing about transparency: a part faded out by a CanvasGroup still
    // counts as shown.
    bool Shown(const char* path) const { return Part(path).IsActiveInHierarchy(); }
    glm::vec2 Centre(const char* path) const { return Part(path).GetComponent<engine::RectTransform>()->GetWorldCenter(); }
    // Press and Release only queue an event at the part's centre. It is delivered in the next
    // frame, so a Drive has to follow before anything can be checked.
    void Press(int finger, const char* path) { Finger(SDL_FINGERDOWN, finger, Centre(path)); }
    void Release(int finger, const char* path) { Finger(SDL_FINGERUP, finger, Centre(path)); }
    // A finger goes down above the wheel's centre and turns it a quarter to the right, staying down.
    void TurnWheelQuarterRight(int finger) {
        // The finger starts straight above the centre, at angle 0, and ends straight to its right,
        // so the turn is measured from the top.
        const glm::vec2 centre = Centre("Flip/Steering/SteeringWheel");
        const float radius = 60.0f;
        Finger(SDL_FINGERDOWN, finger, centre + glm::vec2(0, radius));
        Drive(1.0 / 60.0);
        // Twelve moves of 7.5 degrees, one per frame, follow the arc as a real finger would, so
        // the wheel can add up small turns.
        for (int i = 1; i <= 12; ++i) {
            const float a = 1.5707963f * static_cast<float>(i) / 12.0f;
            Finger(SDL_FINGERMOTION, finger, centre + radius * glm::vec2(std::sin(a), std::cos(a)));
            Drive(1.0 / 60.0);
        }
        // One more frame, because the controls hand the car the wheel's value from the frame
        // before.
        Drive(1.0 / 60.0);
    }
    // Down and up arrive in separate frames, which makes it a full click. Finger 9 keeps it apart
    // from fingers 1 to 3, which tests may be holding on other pedals.
    void Tap(const char* path) {
        Press(9, path);
        Drive(1.0 / 60.0);
        Release(9, path);
        Drive(1.0 / 60.0);
    }

    FakeLevel* level = nullptr;
    engine::GameObject* controls = nullptr;
    Valtro_MobileButtons* buttons = nullptr;
};

TEST_F(DrivingControlsTest, HoldingTheGasPedalDrivesTheCarAndStartsTheLevelClock) {
    Build();
    WaitForEngine();
    EXPECT_FALSE(level->started);
    Press(1, "Flip/Pedals/Gas");
    // Six frames of 1/60 s at 0.1 of travel each give the 0.6 below.
    Drive(0.1);
    EXPECT_NEAR(buttons->gasButton->input, 0.6f, 0.02f) << "0.1 s of gas gives 0.6";
    // The controls object comes before its pedals, so it hands on the pedal's previous frame.
    EXPECT_NEAR(car->gasInput, buttons->gasButton->input, 0.1f + 1e-5f);
    EXPECT_TRUE(level->started && level->countTime);
    // Long enough for the pedal to reach its full 1, from which 0.1 s of release at 5 per second
    // leaves 0.5.
    Drive(2.0);
    EXPECT_GT(ForwardVelocity(), 1.0f);
    Release(1, "Flip/Pedals/Gas");
    Drive(0.1);
    EXPECT_NEAR(buttons->gasButton->input, 0.5f, 0.02f) << "falls at 5 per second";
}

TEST_F(DrivingControlsTest, LevelOneShowsOnlyTheGasPedalAndTheGuideUntilTheFirstThrottle) {
    // The level number has to be in the profile before Build, because the layout is checked right
    // after its single frame.
    WithProfile().currentLevel = 1;
    Build();
    for (const char* hidden : {"Flip/Tapping/Left", "Flip/Tapping/Right", "Flip/Steering/SteeringWheel", "Flip/Pedals/Brake",
                               "Flip/ArrowBrake"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    for (const char* shown : {"Flip/Pedals/Gas", "Flip/Pedals/Handbrake", "Flip/Pedals/GearButton", "Guide", "Flip/ArrowAccel"}) {
        EXPECT_TRUE(Shown(shown)) << shown;
    }
    // The controls ask the level to hide its switch, and FakeLevel counts the requests, so any
    // number above 0 will do.
    EXPECT_GT(level->switchHidden, 0) << "the drive-type switch is hidden";
    WaitForEngine();
    Press(1, "Flip/Pedals/Gas");
    Drive(0.1);
    EXPECT_FALSE(Shown("Guide"));
    EXPECT_FALSE(Shown("Flip/ArrowAccel"));
    EXPECT_TRUE(level->started) << "the first gas touch starts the clock";
    EXPECT_FALSE(Shown("Flip/Pedals/Brake")) << "the brake stays hidden in level 1";
}

// With the brake held at a standstill the automatic gearbox goes into reverse and the pedals swap,
// so the brake pedal drives the car backwards.
TEST_F(DrivingControlsTest, LevelTwoBrakesOnlyAndTheBrakeAloneReversesWithoutStartingTheClock) {
    WithProfile().currentLevel = 2;
    Build();
    EXPECT_FALSE(Shown("Flip/Pedals/Gas"));
    EXPECT_TRUE(Shown("Flip/Pedals/Brake"));
    EXPECT_TRUE(Shown("Guide") && Shown("Flip/ArrowBrake"));
    EXPECT_FALSE(Shown("Flip/ArrowAccel"));
    WaitForEngine();
    Press(1, "Flip/Pedals/Brake");
    // Three seconds leave room for the change into reverse and for the car to gather speed.
    Drive(3.0);
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(ForwardVelocity(), -0.5f) << "rolling backwards";
    // The controls' own levelStarted ends the tutorial on the first pedal of either kind, while
    // the level's clock waits for the throttle.
    EXPECT_TRUE(buttons->levelStarted);
    EXPECT_FALSE(Shown("Guide") || Shown("Flip/ArrowBrake"));
    EXPECT_FALSE(level->started || level->countTime) << "only a throttle starts the clock";
}

TEST_F(DrivingControlsTest, OtherLevelsKeepTheFullLayout) {
    WithProfile().currentLevel = 7;
    Build();
    for (const char* shown : {"Flip/Pedals/Gas", "Flip/Pedals/Brake", "Flip/Steering/SteeringWheel"}) {
        EXPECT_TRUE(Shown(shown)) << shown;
    }
    EXPECT_FALSE(Shown("Guide"));
    EXPECT_EQ(level->switchHidden, 0);
}

TEST_F(DrivingControlsTest, AQuarterTurnOfTheWheelSteersAThirdAndItSpringsBack) {
    // The settings object is shared and not part of the controls, so the steering mode is chosen
    // before Build creates them.
    Valtro_Settings::Instance()->useSteeringWheelForSteering = true;
    Build();
    Drive(1.0 / 60.0);
    const glm::vec2 centre = Centre("Flip/Steering/SteeringWheel");
    const float radius = 60.0f;
    TurnWheelQuarterRight(1);
    auto* wheel = buttons->steeringWheel.Get();
    EXPECT_NEAR(wheel->steeringWheelAngle, 90.0f, 1.0f);
    // 90 of 270 degrees is a third, which the wheel rounds to 0.33.
    EXPECT_FLOAT_EQ(wheel->input, 0.33f);
    EXPECT_FLOAT_EQ(car->steerInput, 0.33f);
    Finger(SDL_FINGERUP, 1, centre + glm::vec2(radius, 0));
    // Five frames at 20 degrees cover 100, enough to bring 90 back to exactly 0.
    Drive(5.0 / 60.0);
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f) << "back to centre at 20 degrees a frame";
    Drive(1.0 / 60.0);  // the controls hand on the wheel's previous frame
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
}

TEST_F(DrivingControlsTest, SwitchingToTheButtonsWhileTheWheelIsTurnedReleasesTheSteering) {
    Valtro_Settings::Instance()->useSteeringWheelForSteering = true;
    Build();
    Drive(1.0 / 60.0);
    TurnWheelQuarterRight(1);
    ASSERT_FLOAT_EQ(car->steerInput, 0.33f);
    // The mode changes while the finger still holds the wheel at 0.33, and the finger lifts after
    // the wheel is hidden. Without a reset on hiding, that 0.33 would stay behind and keep
    // steering the car.
    Valtro_Settings::Instance()->useSteeringWheelForSteering = false;
    Drive(1.0 / 60.0);
    Finger(SDL_FINGERUP, 1, Centre("Flip/Steering/SteeringWheel"));
    Drive(2.0);
    EXPECT_EQ(buttons->steeringWheel->input, 0.0f) << "a hidden wheel holds no steering";
    EXPECT_EQ(car->steerInput, 0.0f);
    Valtro_Settings::Instance()->useSteeringWheelForSteering = true;
    // One frame for the wheel to come back and one for the controls to hand its value on, so a
    // leftover angle would have reached the car by now.
    Drive(2.0 / 60.0);
    EXPECT_EQ(car->steerInput, 0.0f) << "shown again, it starts centred";
}

TEST_F(DrivingControlsTest, InButtonModeTheWheelIsHiddenAndTheButtonsSteer) {
    Valtro_Settings::Instance()->useSteeringWheelForSteering = false;
    Build();
    Drive(1.0 / 60.0);
    const auto* group = Part("Flip/Steering/SteeringWheel").GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The wheel is hidden through its CanvasGroup and its object stays active, so blocksRaycasts
    // has to be off as well, or the invisible wheel would still catch touches.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    Press(1, "Flip/Tapping/Right");
    Drive(0.3);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
    Release(1, "Flip/Tapping/Right");
    // The right button is let go and the left one pressed in the same frame. Steer is right minus
    // left, so -1 is reached once the right has fallen to 0 and the left has risen to 1; half a
    // second covers both.
    Press(2, "Flip/Tapping/Left");
    Drive(0.5);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f);
}

// The player's choice counts from 1 and the list from 0, so choice 3 shows entry 2.
TEST_F(DrivingControlsTest, TheWheelShowsThePlayersChoiceWhenTheListHasIt) {
    WithProfile().currentSteer = 3;
    Build();
    const auto* wheel = buttons->steeringWheel.Get();
    // An ASSERT, because the next line indexes the list. The test below relies on the same length,
    // where 7 is one past the last choice.
    ASSERT_EQ(wheel->lstSteer.size(), 6u);
    EXPECT_EQ(Part("Flip/Steering/SteeringWheel/Picture").GetComponent<engine::UiImage>()->sprite, wheel->lstSteer[2]);
}

// Choice 7 would be index 6 of a six-entry list, so it must not be looked up; the wheel keeps
// entry 0.
TEST_F(DrivingControlsTest, AChoiceBeyondTheListKeepsTheDefaultPicture) {
    WithProfile().currentSteer = 7;
    Build();
    const auto* wheel = buttons->steeringWheel.Get();
    EXPECT_EQ(Part("Flip/Steering/SteeringWheel/Picture").GetComponent<engine::UiImage>()->sprite, wheel->lstSteer[0]);
}

TEST_F(DrivingControlsTest, TwoGearClicksGoToReverseAndBack) {
    // The sound player starts with the run's profile, which the bootstrap holds.
    auto* bootstrap = engine.GetSceneManager().GetPersistentScene().CreateGameObject("GameController")->AddComponent<GameController>();
    // Disabled before any frame runs, so the controller's start-up does not replace the profile
    // set on the next line.
    bootstrap->SetEnabled(false);
    bootstrap->_player = std::make_shared<PlayerModel>();
    auto* audio = engine.GetSceneManager().GetPersistentScene().CreateGameObject("AudioController")->AddComponent<AudioController>();
    audio->gearSound = engine::Resources::Load<engine::AudioClip>("Sounds/GearShift");
    ASSERT_TRUE(audio->gearSound);
    Build();
    WaitForEngine();
    engine::GameObject& reverseLight = car->GetTransform().Find("Lights/ReverseLight")->GetGameObject();
    engine::GameObject& rearView = car->GetTransform().Find("RearView")->GetGameObject();
    EXPECT_FALSE(reverseLight.IsActiveSelf());
    EXPECT_FALSE(rearView.IsActiveSelf()) << "the car's rear view starts hidden";

    Tap("Flip/Pedals/GearButton");
    // The effects source must exist before its clip is compared, so a missing one ends the test
    // here.
    ASSERT_TRUE(audio->EffectsSource);
    EXPECT_EQ(audio->EffectsSource->GetClip(), audio->gearSound) << "each click plays the gear sound";
    EXPECT_TRUE(reverseLight.IsActiveSelf());
    EXPECT_TRUE(rearView.IsActiveSelf());
    EXPECT_TRUE(Shown("RearViewFrame"));
    EXPECT_FALSE(Shown("Flip/Pedals/GearButton/Drive"));
    EXPECT_TRUE(Shown("Flip/Pedals/GearButton/Reverse"));
    // The lights and the frame change on the click itself, while the car's direction follows after
    // the gear change, which 0.4 s leaves time for.
    Drive(0.4);
    EXPECT_EQ(car->direction, -1);

    Tap("Flip/Pedals/GearButton");
    EXPECT_FALSE(reverseLight.IsActiveSelf());
    EXPECT_FALSE(rearView.IsActiveSelf());
    EXPECT_FALSE(Shown("RearViewFrame"));
    EXPECT_TRUE(Shown("Flip/Pedals/GearButton/Drive"));
    EXPECT_FALSE(Shown("Flip/Pedals/GearButton/Reverse"));
    Drive(0.4);
    EXPECT_EQ(car->direction, 1);
}

// The display has two sources that must agree: a click changes it at once, and later it follows
// the car's real direction when the gas or the brake makes the gearbox change by itself.
TEST_F(DrivingControlsTest, TheGearButtonAndTheLightsShowTheWayTheCarGoes) {
    Build();
    WaitForEngine();
    engine::GameObject& reverseLight = car->GetTransform().Find("Lights/ReverseLight")->GetGameObject();
    engine::GameObject& rearView = car->GetTransform().Find("RearView")->GetGameObject();
    // Checks the five signs of reverse together, so a state where the button says one thing and
    // the lights another fails.
    const auto showsReverse = [&](bool reverse) {
        EXPECT_EQ(Shown("Flip/Pedals/GearButton/Reverse"), reverse);
        EXPECT_EQ(Shown("Flip/Pedals/GearButton/Drive"), !reverse);
        EXPECT_EQ(Shown("RearViewFrame"), reverse);
        EXPECT_EQ(reverseLight.IsActiveSelf(), reverse);
        EXPECT_EQ(rearView.IsActiveSelf(), reverse);
    };

    Tap("Flip/Pedals/GearButton");
    showsReverse(true);  // at once, on the click
    Press(1, "Flip/Pedals/Gas");
    Drive(3.0);
    ASSERT_EQ(car->direction, 1) << "the gas pedal took the car out of reverse";
    EXPECT_GT(ForwardVelocity(), 0.5f);
    {
        // The lambda reports its own lines whichever call failed, so the trace names the
        // situation. The braces end the trace with the block.
        SCOPED_TRACE("driving forwards after R then gas");
        showsReverse(false);
    }
    Release(1, "Flip/Pedals/Gas");
    Press(2, "Flip/Pedals/Brake");
    // Long enough to brake to a standstill, change into reverse and pick up speed backwards.
    Drive(4.0);
    ASSERT_EQ(car->direction, -1) << "the brake held at a standstill reversed the car";
    EXPECT_LT(ForwardVelocity(), -0.5f);
    {
        SCOPED_TRACE("reversing with the brake");
        showsReverse(true);
    }
    // The brake is still held and the car still rolls backwards, so this shows that the click
    // counts at once, before the car has changed direction.
    Tap("Flip/Pedals/GearButton");
    {
        SCOPED_TRACE("a click from reverse goes to drive");
        showsReverse(false);
    }
}

// The light follows the brake that reaches the wheels, not the pedal under the finger. In
// automatic reverse the pedals swap roles, so the gas pedal lights it and the brake pedal does
// not.
TEST_F(DrivingControlsTest, TheBrakeLightIsLitWhileTheWheelsAreBraked) {
    Build();
    WaitForEngine();
    engine::GameObject& brakeLight = car->GetTransform().Find("Lights/BrakeLight")->GetGameObject();
    Press(1, "Flip/Pedals/Gas");
    Drive(2.0);
    EXPECT_FALSE(brakeLight.IsActiveSelf()) << "driving";
    Release(1, "Flip/Pedals/Gas");
    Press(2, "Flip/Pedals/Brake");
    // Short enough that the car still rolls forwards, which the next line makes sure of; otherwise
    // the gearbox might already have swapped the pedals.
    Drive(0.3);
    ASSERT_GT(ForwardVelocity(), 0.5f);
    EXPECT_TRUE(brakeLight.IsActiveSelf()) << "braking while rolling forwards";
    Drive(4.0);
    ASSERT_EQ(car->direction, -1);
    EXPECT_FALSE(brakeLight.IsActiveSelf()) << "in reverse the brake pedal drives backwards";
    Release(2, "Flip/Pedals/Brake");
    Press(3, "Flip/Pedals/Gas");
    // Kept short so that the car is still in reverse while the gas pedal brakes it.
    Drive(0.2);
    ASSERT_EQ(car->direction, -1);
    EXPECT_TRUE(brakeLight.IsActiveSelf()) << "and the gas pedal brakes";
    Release(3, "Flip/Pedals/Gas");
    // With both pedals up for a second, no pedal is braking when control is taken away, and the
    // light can then come from nothing but the car's own stop.
    Drive(1.0);
    car->canControl = false;
    Drive(0.2);
    EXPECT_FALSE(brakeLight.IsActiveSelf()) << "a car out of the player's hands brakes with the handbrake only";
}

TEST_F(DrivingControlsTest, APedalLooksPressedWhileHeld) {
    Build();
    engine::GameObject& pedal = Part("Flip/Pedals/Brake");
    const auto* picture = pedal.GetComponent<engine::UiImage>();
    // A copy of the scale, so it still holds the resting size after the pedal has moved.
    const glm::vec3 resting = pedal.GetTransform().GetLocalScale();
    Press(1, "Flip/Pedals/Brake");
    Drive(0.3);
    EXPECT_LT(picture->GetTint().r, 0.7f) << "darker";
    EXPECT_LT(pedal.GetTransform().GetLocalScale().x, resting.x * 0.95f) << "pushed in";
    Release(1, "Flip/Pedals/Brake");
    Drive(0.3);
    // Tint and scale are compared exactly: the effect has to end at its resting values, not merely
    // come close.
    EXPECT_EQ(picture->GetTint(), engine::Color::White());
    EXPECT_EQ(pedal.GetTransform().GetLocalScale(), resting);
}

TEST_F(DrivingControlsTest, KeyboardSteeringTurnsTheWheelOnScreen) {
    Valtro_Settings::Instance()->useSteeringWheelForSteering = true;
    Build();
    engine::Transform& picture = Part("Flip/Steering/SteeringWheel").GetTransform();
    Key(SDLK_LEFT, true);
    Drive(1.0);
    ASSERT_LT(car->steerInput, -0.9f);
    // Left is negative steer but a positive turn about z, hence the minus sign: a steer of -1
    // shows the wheel at 270 degrees. The 3 degrees of tolerance leave room for a small lag
    // between car and picture.
    EXPECT_NEAR(picture.GetLocalEulerAngles().z, 270.0f * -car->steerInput, 3.0f) << "turned left with the car";
    // The picture is turned for show and must not feed back into the input, or the keyboard's
    // steer would be counted twice.
    EXPECT_EQ(buttons->steeringWheel->input, 0.0f) << "the wheel's own input stays the finger's";
    Key(SDLK_LEFT, false);
    Drive(1.0);
    EXPECT_NEAR(picture.GetLocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(DrivingControlsTest, KeyboardAxesAddToTheTouchControls) {
    Build();
    Key(SDLK_w, true);
    Key(SDLK_a, true);
    Drive(0.5);
    // Throttle and steer reach the car from the W and A axes, while the controls' own gas value
    // stays at 0, so the axes are added on the way to the car.
    EXPECT_GT(car->gasInput, 0.5f);
    EXPECT_LT(car->steerInput, -0.5f);
    EXPECT_EQ(buttons->gasInput, 0.0f) << "the pedal itself is untouched";
}

TEST_F(DrivingControlsTest, TheControlsSwitchThemselvesOffUnlessMobile) {
    // Set before Build, so the controls meet the keyboard setting in their first frames and switch
    // off the component itself.
    Valtro_Settings::Instance()->controllerType = Valtro_Settings::ControllerType::Keyboard;
    Build();
    Drive(1.0 / 60.0);
    EXPECT_FALSE(buttons->IsEnabled());
}

}  // namespace
}  // namespace game::test
