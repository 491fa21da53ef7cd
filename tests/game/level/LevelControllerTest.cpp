// The level controller: set-up, the clock, hits, pausing and the end sequences.
#include <SDL_keycode.h>

#include <glm/geometric.hpp>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/PlayerModel.h"
#include "game/level/LevelController.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

// Tests the level controller mostly by calling its methods directly instead of driving, then steps
// time with Run and reads the popups, the clock and the profile. Anything the level takes in while
// opening, such as the ads, a profile or the screen size, is set up before OpenLevel. Delays are
// tested from both sides: one Run stops just short of the expected moment and a short second one
// passes it, so changing a delay in the controller means changing both.
class LevelControllerTest : public LevelWorld {};

TEST_F(LevelControllerTest, PreparesTheLevelWithControlsHiddenUntilTheSweepStartsIt) {
    OpenLevel(7);
    LevelController& level = Level();
    EXPECT_EQ(TextAt("IngameCanvas/Hud/LevelLabel/Text"), "Level 7");
    EXPECT_EQ(TextAt("IngameCanvas/Hud/HitCounter/Value"), "5");
    EXPECT_FALSE(Shown("IngameCanvas"));
    ASSERT_NE(level.Car.Get(), nullptr);
    // The layout is the controller's child; the committed levels (searched before the test lot) start anywhere.
    const engine::Transform* layout = level.GetTransform().GetChild(0);
    // Guards the line below, which takes the layout's first child without a check of its own.
    ASSERT_TRUE(layout && layout->GetChildCount() > 0);
    EXPECT_LT(glm::length(level.Car->GetTransform().GetPosition() - layout->GetChild(0)->GetPosition()), 0.01f)
        << "the car starts on the layout's first child";

    level.StartLevel();
    Run(3.0);
    EXPECT_TRUE(Shown("IngameCanvas"));
    // Exact equality is meant: the clock must not have ticked even once in these three seconds.
    EXPECT_EQ(level.timeLevel, 0.0f) << "the sweep and the engine start do not start the clock";
    EXPECT_FALSE(level.started);

    // The clock has its own start, apart from StartLevel, so a player who waits before driving off
    // loses no time.
    level.StartClockAtFirstThrottle();
    Run(1.0);
    EXPECT_NEAR(level.timeLevel, 1.0f, 0.02f);
}

TEST_F(LevelControllerTest, FiveHitsCountDownAndTheSixthFails) {
    OpenLevel(3);
    LevelController& level = Level();
    level.StartLevel();
    // The hits land with no frame between them and each one counts. The counter goes from 5 to 0
    // and the level is still in play: zero means no hits to spare, and only a hit taken at zero
    // fails.
    for (int hit = 1; hit <= 5; ++hit) level.CrashCar();
    EXPECT_EQ(level.hit_counter, 0);
    EXPECT_EQ(TextAt("IngameCanvas/Hud/HitCounter/Value"), "0");
    EXPECT_STREQ(level.StateName(), "playing");

    level.CrashCar();
    EXPECT_STREQ(level.StateName(), "failed");
    EXPECT_TRUE(level.IsShielded()) << "nothing else counts after the failure";
    EXPECT_FALSE(Shown("IngameCanvas"));
    // 2.4 s is short of the popup's delay, and the further 0.2 s makes 2.6 s, just past it.
    Run(2.4);
    EXPECT_FALSE(Shown("Popups/Fail"));
    Run(0.2);
    EXPECT_TRUE(Shown("Popups/Fail")) << "the fail popup opens 2.5 s after the failure";
}

TEST_F(LevelControllerTest, PausingStopsTheClockAndResumingGoesOnFromTheSameValue) {
    OpenLevel(2);
    LevelController& level = Level();
    level.StartLevel();
    level.StartClockAtFirstThrottle();
    Run(1.0);
    Click("IngameCanvas/Hud/Buttons/PauseButton");
    // Read after the click, so any time that passes while clicking is already included and the
    // value can be compared exactly after the two paused seconds.
    const float paused = level.timeLevel;
    EXPECT_TRUE(Shown("Popups/Pause"));
    EXPECT_FALSE(Shown("IngameCanvas"));
    Run(2.0);
    EXPECT_EQ(level.timeLevel, paused);
    Click("Popups/Pause/Panel/Buttons/Resume");
    EXPECT_FALSE(Shown("Popups/Pause"));
    EXPECT_TRUE(Shown("IngameCanvas"));
    Run(0.5);
    EXPECT_NEAR(level.timeLevel, paused + 0.5f, 0.02f);
}

TEST_F(LevelControllerTest, TheBackKeyPausesAndThenClosesThePopup) {
    OpenLevel(2);
    Level().StartLevel();
    Run(0.1);
    PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(Shown("Popups/Pause"));
    // Escape and the Android back key stand for the same action, so one opens the popup here and
    // the other closes it.
    PressKey(SDLK_AC_BACK);
    EXPECT_FALSE(Shown("Popups/Pause"));
    Click("IngameCanvas/Hud/Buttons/SettingsButton");
    EXPECT_TRUE(Shown("Popups/Setting"));
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("Popups/Setting"));
    EXPECT_TRUE(Shown("IngameCanvas"));
}

TEST_F(LevelControllerTest, ContinueTakesFifteenSecondsBackButNeverBelowZero) {
    OpenLevel(4);
    LevelController& level = Level();
    struct Case {
        float before, after;
    };
    // One case on each side of the limit and one on it: 40 - 15 = 25, 15 - 15 = 0, and 10 - 15
    // would be -5 but is held at 0.
    for (const Case& c : {Case{40.0f, 25.0f}, Case{15.0f, 0.0f}, Case{10.0f, 0.0f}}) {
        // Emptied before each case, so the 5 below shows that the hits were given back.
        level.hit_counter = 0;
        level.timeLevel = c.before;
        level.ContinueLevel();
        EXPECT_EQ(level.timeLevel, c.after) << "from " << c.before;
        EXPECT_EQ(level.hit_counter, 5);
        EXPECT_TRUE(level.countTime);
    }
}

TEST_F(LevelControllerTest, TheShieldOfARevivalEndsThreeSecondsLater) {
    OpenLevel(4);
    LevelController& level = Level();
    level.StartLevel();
    // The failure raises a shield as well, so the check after 3.1 s also shows that nothing of it
    // outlasts the revival.
    level.FailLevel();
    level.ContinueLevel();
    Run(2.9);
    EXPECT_TRUE(level.IsShielded());
    Run(0.2);
    EXPECT_FALSE(level.IsShielded());
}

TEST_F(LevelControllerTest, CompletingWithoutEnoughFinishedLevelsOpensTheResultsAfterTwoPointThreeSeconds) {
    FakeAds& ads = WithAds();
    // The second argument is the number of levels already finished. With 1 no ad is due on
    // completion; the tests that expect one pass 3 for a completion and 2 for a failure.
    OpenLevel(5, 1);
    LevelController& level = Level();
    level.StartLevel();
    level.CompleteLevel();
    // The repeated call must change nothing: the count goes from 1 to 2, not to 3, and the results
    // still open 2.3 s after the first call.
    level.CompleteLevel();
    Run(2.25);
    EXPECT_FALSE(Shown("Popups/Complete"));
    Run(0.1);
    EXPECT_TRUE(Shown("Popups/Complete"));
    EXPECT_TRUE(ads.inters.empty());
    EXPECT_EQ(Profile().completeCount, 2) << "one completion, however often the slot reports it";
}

TEST_F(LevelControllerTest, CompletingAfterEnoughFinishedLevelsShowsAnInterstitialFirst) {
    FakeAds& ads = WithAds();
    // Keeps the ad open until CloseInter, so the three seconds below run well past the usual 2.3 s
    // with the results still held back.
    ads.holdInter = true;
    OpenLevel(5, 3);
    Level().StartLevel();
    Level().CompleteLevel();
    Run(3.0);
    ASSERT_EQ(ads.inters, std::vector<std::string>{"Level_complete"});
    EXPECT_FALSE(Shown("Popups/Complete")) << "the results wait for the ad to close";
    ads.CloseInter();
    // The results follow the closing of the ad after a short wait of their own, between 0.25 s and
    // 0.35 s.
    Run(0.25);
    EXPECT_FALSE(Shown("Popups/Complete"));
    Run(0.1);
    EXPECT_TRUE(Shown("Popups/Complete"));
}

TEST_F(LevelControllerTest, WithoutAnAdControllerTheEndSequencesStillOpenTheirPopups) {
    // The same finished count as in the interstitial test, but with no ads set up: an ad would be
    // due, and the results must not wait for it.
    OpenLevel(5, 3);
    Level().StartLevel();
    Level().CompleteLevel();
    Run(2.4);
    EXPECT_TRUE(Shown("Popups/Complete"));
}

TEST_F(LevelControllerTest, FailingAfterEnoughFinishedLevelsAsksForAnInterstitial) {
    FakeAds& ads = WithAds();
    OpenLevel(5, 2);
    Level().StartLevel();
    Level().FailLevel();
    Run(2.6);
    EXPECT_EQ(ads.inters, std::vector<std::string>{"Level_fail"});
    EXPECT_TRUE(Shown("Popups/Fail"));
}

TEST_F(LevelControllerTest, TheRightHandLayoutMirrorsTheControlsButNotTheirFaces) {
    auto profile = std::make_shared<PlayerModel>();
    profile->currentLevel = 1;
    profile->driveDirect = DriveDirect::Right;
    // The stored profile and the one given to OpenLevel are the same object, so both ask for the
    // right-hand layout.
    stored = profile;
    OpenLevel(*profile);
    const engine::Transform& flip = Level().Flip->GetTransform();
    // The parent's -1 swaps the controls from side to side, and the -1 on each child cancels it
    // for the child's own picture: -1 * -1 = 1. A control added under Flip needs the same scale or
    // its face appears reversed.
    EXPECT_EQ(flip.GetLocalScale().x, -1.0f);
    for (int i = 0; i < flip.GetChildCount(); ++i) {
        EXPECT_EQ(flip.GetChild(i)->GetLocalScale().x, -1.0f) << flip.GetChild(i)->GetGameObject().name;
    }
}

TEST_F(LevelControllerTest, ScreensNarrowerThanSixteenByNineMatchTheWidth) {
    struct Case {
        int width, height;
        float match;
    };
    // 1920 / 1080 is about 1.78, exactly sixteen by nine, and keeps the even blend of 0.5; 1600 /
    // 1200 is about 1.33, narrower, and goes to 0, the width alone.
    for (const Case& c : {Case{1920, 1080, 0.5f}, Case{1600, 1200, 0.0f}}) {
        engine::Device::SetScreen(c.width, c.height, 96.0f);
        OpenLevel(1);
        EXPECT_EQ(Level().scaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
}

TEST_F(LevelControllerTest, TheDriveTypeSwitchShowsTheOtherModeAndSetsTheProfile) {
    OpenLevel(3);
    // The switch toggles, so the starting mode has to be known for the click to prove anything.
    ASSERT_EQ(Profile().driveType, DriveMobile::Steer);
    Level().StartLevel();
    Run(0.1);
    Click("IngameCanvas/Hud/Buttons/DriveTypeButton");
    EXPECT_EQ(Profile().driveType, DriveMobile::Button);
    EXPECT_FALSE(Shown("IngameCanvas/DrivingControls/Flip/Steering/SteeringWheel"));
    EXPECT_TRUE(Shown("IngameCanvas/DrivingControls/Flip/Tapping/Left"));
    EXPECT_TRUE(Shown("IngameCanvas/DrivingControls/Flip/Tapping/Right"));
}

}  // namespace
}  // namespace game::test
