// The player's control tuning in a real level: each setting moved in the settings popup steers the open level
// as soon as play resumes, survives a restart, tilt steering calibrated with "Centre", and the steering side
// switched from the level's settings popup.
#include <SDL_events.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelController.h"
#include "game/ui/pupSetting.h"
#include "game/vehicle/ControlPreferences.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_UIController.h"
#include "game/vehicle/Valtro_UISteeringWheelController.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

// Changes control settings in an open level's popup and measures what reaches the car. A test
// usually opens a level, moves a slider or clicks a button on the Controls tab, closes the popup
// and then reads the driving controls and the car's steerInput. The tuning values live in the
// key-value store and the steering side in the player profile, so a restart is played by reopening
// the store or loading the profile again. Hold and the finger lambda queue SDL events that are
// handled as frames run.
constexpr const char* kTuning = "Setting/Panel/Content/Tuning/";
// The sensor id shared by UseAccelerometer and the events built in Hold; the two have to agree for
// the tilt to be read.
constexpr int kAccelerometer = 41;

class ControlSettingsInLevelTest : public LevelWorld {
protected:
    // A level past the tutorials, steered with the left/right buttons, started.
    void Open(DriveMobile driveType = DriveMobile::Button, DriveDirect side = DriveDirect::Left) {
        auto profile = std::make_shared<PlayerModel>();
        profile->currentLevel = profile->unlockLevel = 13;
        profile->driveType = driveType;
        profile->driveDirect = side;
        stored = profile;
        OpenLevel(*profile);
        Level().StartLevel();
        Run(1.5);
        // Names the sensor whose events count as the device's tilt. Tilt steering itself stays off
        // until the player switches it on.
        engine::Input::UseAccelerometer(kAccelerometer);
    }
    Valtro_MobileButtons& Controls() {
        auto* controls = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<Valtro_MobileButtons>();
        if (!controls) throw std::runtime_error("no driving controls");
        return *controls;
    }
    Valtro_CarControllerV3& Car() { return *Level().Car->GetComponent<Valtro_CarControllerV3>(); }
    pupSetting& Settings() {
        return *engine.GetSceneManager().GetActiveScene()->Find("Setting")->GetComponent<pupSetting>();
    }
    // Opens the level's settings popup on its Controls tab.
    void OpenControlsTab() {
        Click("IngameCanvas/Hud/Buttons/SettingsButton");
        ASSERT_TRUE(Shown("Setting"));
        engine.RunFrames(1);  // the popup's first frame hooks its tab buttons
        Click("Setting/Panel/Tabs/TabTuning");
        ASSERT_TRUE(Shown(std::string(kTuning) + "SteerSensitivity"));
    }
    engine::Slider& SliderOf(const char* row) {
        // Checks the lookup first, so a wrong row name is reported by name and not as a null
        // dereference.
        engine::GameObject* found = engine.GetSceneManager().GetActiveScene()->Find(std::string(kTuning) + row + "/Slider");
        if (!found) throw std::runtime_error(std::string("no slider in ") + row);
        return *found->GetComponent<engine::Slider>();
    }
    std::string ValueOf(const char* row) { return TextAt(std::string(kTuning) + row + "/Value"); }
    // The right button held for three frames: what the controls read from it and what the car was given.
    std::pair<float, float> HoldRightBriefly() {
        // Three frames leave the button part way through its travel, which is where a response
        // curve shows. Both values are read before the release so that they belong to the same
        // frame, and the half second afterwards lets the button return, so the next hold starts
        // from rest.
        Valtro_UIController& right = *Controls().rightButton;
        right.OnPress(true);
        engine.RunFrames(3);
        const std::pair<float, float> read{Controls().rightInput, Car().steerInput};
        right.OnPress(false);
        Run(0.5);
        return read;
    }
    // The device held rolled by `degrees` (a sensor event in g along its x axis, as SDL reports it).
    void Hold(float degrees) {
        SDL_Event tilt{};
        tilt.type = SDL_SENSORUPDATE;
        tilt.sensor.which = kAccelerometer;
        // The factor turns degrees into radians, and SDL gives acceleration in metres per second
        // squared, hence the gravity constant. At 30 degrees x is -0.5 g and z about 0.87 g; the
        // minus sign makes a positive roll steer right.
        tilt.sensor.data[0] = -std::sin(degrees * 0.017453292f) * SDL_STANDARD_GRAVITY;
        tilt.sensor.data[2] = std::cos(degrees * 0.017453292f) * SDL_STANDARD_GRAVITY;
        pending.push_back(tilt);
        engine.RunFrames(2);
    }
};

TEST_F(ControlSettingsInLevelTest, SteeringSensitivityAndTheDeadZoneTakeEffectWhenPlayResumes) {
    Open();
    const auto [before, steerBefore] = HoldRightBriefly();
    // The travel has to lie strictly between 0 and 1. At either end its square equals itself, and
    // the curve checked later could not be told from no curve at all.
    ASSERT_GT(before, 0.05f);
    ASSERT_LT(before, 0.95f) << "a button part way down";
    EXPECT_FLOAT_EQ(steerBefore, before) << "untuned, the button steers as it travels";

    OpenControlsTab();
    SliderOf("SteerSensitivity").SetValue(0.5f);
    SliderOf("WheelDeadZone").SetValue(30.0f);
    EXPECT_EQ(ValueOf("SteerSensitivity"), "0.50");
    EXPECT_EQ(ValueOf("WheelDeadZone"), "30°");
    Settings().OnClose();
    ASSERT_FALSE(Shown("Setting"));

    const auto [after, steerAfter] = HoldRightBriefly();
    // The travel is raised to 1 / sensitivity, so 0.5 gives the power 2: a button 0.4 of the way
    // down steers 0.16.
    EXPECT_NEAR(steerAfter, after * after, 1e-5f) << "half as sensitive: the square of the travel";
    // The dead zone reaches the steering wheel control even though this profile steers with the
    // buttons.
    EXPECT_FLOAT_EQ(Controls().steeringWheel->deadZoneAngle, 30.0f);
    EXPECT_FLOAT_EQ(engine::KeyValueStore::Default().GetFloat("Controls.SteerSensitivity"), 0.5f);
}

TEST_F(ControlSettingsInLevelTest, ADraggedSliderSteersAtOnceAndIsStoredOnceWhereItIsLeft) {
    Open();
    OpenControlsTab();
    std::vector<float> applied;
    // Records every value announced while the slider moves. It is declared after `applied`, so it
    // is destroyed first and cannot write to a vector that is gone.
    engine::Subscription listening(ControlPreferences::Changed, [&](ControlSetting, float value) { applied.push_back(value); });
    for (const float value : {1.1f, 1.2f, 1.3f, 1.4f}) {  // a drag, one move a frame
        SliderOf("SteerSensitivity").SetValue(value);
        engine.RunFrames(1);
    }
    EXPECT_EQ(applied, (std::vector<float>{1.1f, 1.2f, 1.3f, 1.4f})) << "each move applies at once";
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("Controls.SteerSensitivity")) << "no durable write a frame";
    // Leaving the tab ends the drag as far as storing goes: the key did not exist a moment ago,
    // and now it holds the last of the four values.
    Click("Setting/Panel/Tabs/TabAudio");
    EXPECT_FLOAT_EQ(engine::KeyValueStore::Default().GetFloat("Controls.SteerSensitivity"), 1.4f)
        << "stored where it was left, as the tab goes";
    Settings().OnClose();
    EXPECT_FLOAT_EQ(Controls().tuning.SteerSensitivity(), 1.4f);
}

TEST_F(ControlSettingsInLevelTest, TheTuningSurvivesARestart) {
    Open();
    OpenControlsTab();
    SliderOf("SteerSensitivity").SetValue(1.5f);
    SliderOf("TiltCentre").SetValue(-12.0f);
    Settings().OnClose();

    // Must come before the level is opened again; otherwise the values could be served from
    // memory, and nothing would show that they had reached the file.
    engine::KeyValueStore::ResetDefault();  // the store is opened again from its file, as after a restart
    OpenLevel(*stored);
    Level().StartLevel();
    Run(1.5);
    EXPECT_FLOAT_EQ(Controls().tuning.SteerSensitivity(), 1.5f);
    EXPECT_FLOAT_EQ(Controls().tuning.TiltCentre(), -12.0f);
    const auto [travel, steer] = HoldRightBriefly();
    // The power is 1 / 1.5, about 0.67, so a sensitivity above 1 steers more than the travel: 0.4
    // of the way down gives about 0.54.
    EXPECT_NEAR(steer, std::pow(travel, 1.0f / 1.5f), 1e-5f);
    OpenControlsTab();
    EXPECT_FLOAT_EQ(SliderOf("SteerSensitivity").GetValue(), 1.5f) << "the popup opens on the stored values";
    EXPECT_EQ(ValueOf("TiltCentre"), "-12°");
}

TEST_F(ControlSettingsInLevelTest, ACorruptStoredValueDrivesWithTheDefaultAfterOneLogLine) {
    // Text with a comma instead of a number, put under the key before the level opens so that it
    // is there when the controls read their settings.
    ASSERT_TRUE(engine::KeyValueStore::Default().SetString("Controls.SteerSensitivity", "0,7"));
    engine::LogCapture log;
    Open();
    // One line for the whole opening, even though the level also runs for a second and a half
    // after it starts.
    EXPECT_EQ(log.Count("Controls.SteerSensitivity"), 1) << log.Text();
    const auto [travel, steer] = HoldRightBriefly();
    // Steering equal to the travel means the power is 1, so the default sensitivity is in use and
    // no part of the broken text.
    EXPECT_FLOAT_EQ(steer, travel);
}

TEST_F(ControlSettingsInLevelTest, TiltSteeringIsSwitchedOnAndCentredWhereThePlayerHoldsThePhone) {
    Open();
    Hold(20);
    EXPECT_FLOAT_EQ(Controls().gyroInput, 0.0f) << "tilt steering is off until the player turns it on";

    OpenControlsTab();
    Click(std::string(kTuning) + "TiltSensitivity/btnTilt");
    // The device is still held at 20 degrees from the earlier Hold, and that is the angle the
    // button takes as the centre. Tilt steering is switched on just before it.
    Click(std::string(kTuning) + "TiltCentre/btnCentre");
    EXPECT_EQ(ValueOf("TiltCentre"), "20°") << "the slider follows the calibration";
    SliderOf("TiltSensitivity").SetValue(0.5f);
    Settings().OnClose();
    engine.RunFrames(2);
    EXPECT_NEAR(Controls().gyroInput, 0.0f, 1e-5f) << "held as calibrated, tilt steers nothing";
    EXPECT_NEAR(Car().steerInput, 0.0f, 1e-5f);

    Hold(30);
    // (sin 30 - sin 20) x the vehicle's gain 2 x the player's 0.5.
    EXPECT_NEAR(Controls().gyroInput, 0.15798f, 1e-4f);
    EXPECT_NEAR(Car().steerInput, Controls().gyroInput, 1e-6f);
    Hold(10);
    // At 10 degrees the device is still rolled to the right of level, but sin 10 - sin 20 is about
    // -0.168. The sign depends on the calibrated centre and not on level.
    EXPECT_LT(Controls().gyroInput, 0.0f) << "rolled the other way past the rest, it steers left";
}

TEST_F(ControlSettingsInLevelTest, TheSteeringSideSwitchesInTheLevelAndIsStored) {
    Open(DriveMobile::Steer);
    const engine::Transform& flip = Level().Flip->GetTransform();
    // Finds the wheel again on each call and reads its world centre, so the value includes the
    // mirroring of its parents.
    const auto wheelX = [&] {
        return engine.GetSceneManager().GetActiveScene()->Find("IngameCanvas/DrivingControls/Flip/Steering/SteeringWheel")
            ->GetComponent<engine::RectTransform>()->GetWorldCenter().x;
    };
    const float leftX = wheelX();
    OpenControlsTab();
    Click(std::string(kTuning) + "Side/btnSideRight");
    EXPECT_EQ(Profile().driveDirect, DriveDirect::Right);
    EXPECT_EQ(flip.GetLocalScale().x, -1.0f) << "at once, under the popup";
    // The parent's -1 moves everything to the other side but would also mirror the pictures. A
    // second -1 on each child cancels that, since -1 times -1 is 1.
    for (int i = 0; i < flip.GetChildCount(); ++i) {
        EXPECT_EQ(flip.GetChild(i)->GetLocalScale().x, -1.0f) << "faces read the right way round";
    }
    // A switch that merely flipped the sign would return to 1 on this second click.
    Click(std::string(kTuning) + "Side/btnSideRight");
    EXPECT_EQ(flip.GetLocalScale().x, -1.0f) << "choosing the side it is on changes nothing";
    Settings().OnClose();
    Run(0.1);
    // Mirrored on a screen 1280 wide, a centre at x moves to 1280 - x, with one pixel allowed for
    // rounding: a wheel at 200 would have to end up beyond 1079.
    EXPECT_GT(wheelX(), 1280.0f - leftX - 1.0f) << "the wheel sits on the right";
    EXPECT_EQ(Utility::LoadGameData()->driveDirect, DriveDirect::Right) << "saved as the popup closed";

    // The wheel still turns on its new side: a quarter turn clockwise around its new centre.
    const glm::vec2 centre = engine.GetSceneManager().GetActiveScene()
                                 ->Find("IngameCanvas/DrivingControls/Flip/Steering/SteeringWheel")
                                 ->GetComponent<engine::RectTransform>()->GetWorldCenter();
    // Turns a canvas position into the 0 to 1 coordinates of an SDL touch. The canvas counts y
    // upwards and SDL downwards, so y is turned over: 180 of 720 becomes 0.75. The ids stay the
    // same so that the events form one drag, and each event gets its own frame.
    auto finger = [&](Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = at.x / 1280.0f;
        e.tfinger.y = 1.0f - at.y / 720.0f;
        pending.push_back(e);
        engine.RunFrames(1);
    };
    // Touches down 60 units straight above the centre, where the angle in the loop is zero.
    finger(SDL_FINGERDOWN, centre + glm::vec2(0, 60));
    for (int i = 1; i <= 12; ++i) {
        // Twelve steps of 7.5 degrees make the quarter turn. With sine for x and cosine for y the
        // finger goes from the top to the right, which is clockwise.
        const float a = 1.5707963f * static_cast<float>(i) / 12.0f;
        finger(SDL_FINGERMOTION, centre + 60.0f * glm::vec2(std::sin(a), std::cos(a)));
    }
    engine.RunFrames(1);
    // Clockwise still gives a positive input, so mirroring the controls has not reversed the
    // steering.
    EXPECT_NEAR(Controls().steeringWheel->input, 0.33f, 0.02f);

    // Uses the profile loaded from the store, not the live one, so the side seen in the new level
    // comes from what was saved.
    stored = Utility::LoadGameData();
    OpenLevel(*stored);
    EXPECT_EQ(Level().Flip->GetTransform().GetLocalScale().x, -1.0f) << "the next attempt opens on the right";
}

}  // namespace
}  // namespace game::test
