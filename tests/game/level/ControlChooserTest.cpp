// The first-run control chooser in its real scene: the real car and controls on the straight, the wheel tried
// first and the buttons second (the one-pedal tutorial kept out of the way), the choice written into the profile
// and the store's mark that it has been shown, and the level the player picked opening after it.
#include <SDL_keycode.h>

#include <glm/geometric.hpp>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/ControlChooser.h"
#include "game/level/LevelController.h"
#include "game/vehicle/ControlPreferences.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_UIController.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

// Drives the chooser scene with a real car through its two steps and follows the answer into the
// level. OpenChooser puts a profile in the store and loads the scene; the test then clicks through
// the canvas and waits for the scene change. Results are read both from the live profile and by
// loading the stored one again, since the choice has to outlive the run. The helpers look their
// objects up on each call, because changing scenes replaces them.
class ControlChooserTest : public LevelWorld {
protected:
    // A new player's stored profile on level 1, steering with `driveType`, entering the chooser.
    void OpenChooser(DriveMobile driveType) {
        stored = std::make_shared<PlayerModel>();
        stored->currentLevel = 1;
        stored->driveType = driveType;
        GameController::MergeLevels(*stored);
        ASSERT_TRUE(Utility::SaveGameData(*stored));
        // A bootstrap that is already alive keeps the profile it holds, so it is handed the one
        // just saved. Loading it from the store, instead of passing `stored`, also takes it
        // through the same saved form the game reads.
        if (GameController* bootstrap = GameController::Instance()) bootstrap->_player = Utility::LoadGameData();
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow(LocalConfig::controlChooserScene));
        Run(1.5);  // the car's engine starts
    }
    ControlChooser& Chooser() {
        // Throws when the scene has no chooser, so a test ends with a clear message and not with a
        // null dereference.
        auto* chooser = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<ControlChooser>();
        if (!chooser) throw std::runtime_error("no chooser");
        return *chooser;
    }
    Valtro_CarControllerV3& Car() {
        auto* car = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<Valtro_CarControllerV3>();
        if (!car) throw std::runtime_error("no car");
        return *car;
    }
    Valtro_MobileButtons& Controls() {
        return *engine.GetSceneManager().GetActiveScene()->FindObjectOfType<Valtro_MobileButtons>();
    }
    bool WheelShown() { return Shown("DrivingControls/Flip/Steering/SteeringWheel"); }
    bool ButtonsShown() { return Shown("DrivingControls/Flip/Tapping/Left") && Shown("DrivingControls/Flip/Tapping/Right"); }
    // The gas held for a second: how far the car went from where it stood.
    float DriveASecond() {
        // Measures the straight distance between two positions, not the path driven. No frame runs
        // between letting go of the gas and measuring, so the result covers exactly the second
        // with the pedal down.
        const glm::vec3 from = Car().GetTransform().GetPosition();
        Controls().gasButton->OnPress(true);
        Run(1.0);
        Controls().gasButton->OnPress(false);
        return glm::length(Car().GetTransform().GetPosition() - from);
    }
};

// One way through the chooser: the mode the profile starts with, the button clicked on the second
// step, and the mode that must be kept.
struct Choice {
    const char* name;
    DriveMobile before;
    const char* button;
    DriveMobile kept;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter, so a
// failure shows the row's name and not the bytes of the struct.
void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ControlChoiceTest : public ControlChooserTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(ControlChoiceTest, ThePlayerTriesTheWheelThenTheButtonsAndKeepsOne) {
    const Choice& c = GetParam();
    OpenChooser(c.before);
    EXPECT_TRUE(Chooser().TryingWheel());
    EXPECT_TRUE(WheelShown()) << "the wheel first, whatever the profile holds";
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(Valtro_Settings::Instance()->useSteeringWheelForSteering);
    EXPECT_FALSE(Shown("DrivingControls/Guide")) << "no one-pedal tutorial here, though the level picked is level 1";
    EXPECT_TRUE(Shown("DrivingControls/Flip/Pedals/Brake"));
    EXPECT_TRUE(Shown("ChooserCanvas/TryWheel"));
    EXPECT_GT(DriveASecond(), 0.3f) << "the real car drives on the straight";

    Click("ChooserCanvas/TryWheel/Next");
    Run(0.1);
    EXPECT_FALSE(WheelShown());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(Valtro_Settings::Instance()->useSteeringWheelForSteering);
    EXPECT_TRUE(Shown("ChooserCanvas/TryButtons"));
    EXPECT_FALSE(Shown("ChooserCanvas/TryWheel"));
    // The first try moved the car by more than 0.3, so finding it within 0.3 of the spawn point
    // shows that it was put back and not left where it stopped.
    const glm::vec3 start = engine.GetSceneManager().GetActiveScene()->Find("SpawnPoint")->GetTransform().GetPosition();
    EXPECT_LT(glm::length(Car().GetTransform().GetPosition() - start), 0.3f) << "the second try starts at the start";

    Click(std::string("ChooserCanvas/TryButtons/") + c.button);
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(Level().levelModel->levelId, 1) << "on to the level the player picked";
    EXPECT_EQ(Profile().driveType, c.kept);
    // Loads the profile again, because the live one checked just before could hold the choice
    // without it having been saved.
    EXPECT_EQ(Utility::LoadGameData()->driveType, c.kept) << "stored";
    EXPECT_EQ(Utility::LoadGameData()->currentLevel, 1);
    EXPECT_EQ(Valtro_Settings::Instance()->useSteeringWheelForSteering, c.kept == DriveMobile::Steer);
    EXPECT_TRUE(ControlPreferences::ChooserShown());
}

// Each row starts from the mode it does not keep, so a chooser that ignored the click and left the
// profile alone would fail both.
INSTANTIATE_TEST_SUITE_P(Choices, ControlChoiceTest, ::testing::Values(
    Choice{"WheelKept", DriveMobile::Button, "KeepWheel", DriveMobile::Steer},
    Choice{"ButtonsKept", DriveMobile::Steer, "KeepButtons", DriveMobile::Button}));

TEST_F(ControlChooserTest, SkippingKeepsTheSteeringModeAndStillCountsAsShown) {
    // Starts with the buttons because the wheel is the mode being tried when Skip is clicked.
    // Storing the mode on trial would leave Steer and fail the check below.
    OpenChooser(DriveMobile::Button);
    Click("ChooserCanvas/Skip");
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(Utility::LoadGameData()->driveType, DriveMobile::Button);
    EXPECT_EQ(Profile().currentLevel, 1);
    EXPECT_TRUE(ControlPreferences::ChooserShown());
    engine::KeyValueStore::ResetDefault();
    EXPECT_TRUE(ControlPreferences::ChooserShown()) << "the mark is in the store, not in memory";
}

TEST_F(ControlChooserTest, TheBackKeySkipsToo) {
    OpenChooser(DriveMobile::Steer);
    // Escape acts as the back key and leads to the same result as Skip, with the stored steering
    // mode untouched.
    PressKey(SDLK_ESCAPE);
    Run(0.2);
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(Profile().driveType, DriveMobile::Steer);
}

}  // namespace
}  // namespace game::test
