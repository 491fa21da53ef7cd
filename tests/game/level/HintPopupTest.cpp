// "Show me" in a real level: from the pause popup after a drive, the route is planned from where the car stands
// and drawn, and each of the hint's buttons does what it says; a boxed-in car is told so and offered a restart;
// a level the autopilot parks for the player counts as skipped until the player parks it themselves.
#include <cmath>

#include <SDL_keycode.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/HintRibbon.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/core/DriveMobile.h"
#include "game/core/LevelModel.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelController.h"
#include "game/level/pupHint.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

using autopilot::HintRibbon;

// Plays real levels with queued key events and clicks, then reads the outcome from the popups, the
// drawn route, the level's state and the stored profile. Each test starts with DriveInto, so the
// car has left its start before a hint is asked for from the pause or fail popup. The hint begins
// in Thinking, and one frame later it has settled in Ready or NoRoute, which decides whose buttons
// can be clicked. From Ready, DriveIt leaves the parking to the player and ends in "completed",
// while DriveItForMe hands it to the autopilot and ends in "skipped". Helpers fetch their objects
// from the active scene on every call, because a restart or the next level replaces that scene.
class HintPopupTest : public LevelWorld {
protected:
    // The level opened, its sweep over, and the car driven forwards with the up key for `seconds`.
    void DriveInto(int level, double seconds) {
        OpenLevel(level);
        Run(6.0);
        // ASSERT macros leave the function with a plain return, so this helper and WaitForTheHint
        // have to stay void. The return ends the helper only, not the test that called it.
        ASSERT_TRUE(Shown("IngameCanvas")) << "the opening sweep has started the level";
        Key(SDLK_UP, true);
        Run(seconds);
        Key(SDLK_UP, false);
        Run(1.0);
    }

    // Queues one half of a keystroke, which takes effect once frames run. A press stays held until
    // the matching release is queued; tests that drive until the level ends rely on this and never
    // release the gas.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        pending.push_back(event);
    }

    pupHint& Hint() { return *engine.GetSceneManager().GetActiveScene()->Find("Popups/Hint")->GetComponent<pupHint>(); }
    HintRibbon& Ribbon() { return *engine.GetSceneManager().GetActiveScene()->Find("HintRoute")->GetComponent<HintRibbon>(); }
    engine::GameObject& Car() { return *Level().Car; }

    // Measures the pose at the rear axle instead of the object's origin. The planned route starts
    // at that same reference point, so the two can be compared directly.
    planning::Pose2 CarPose() {
        return autopilot::CarPose(Car(), autopilot::Autopilot::RearAxleZ(*Car().GetComponent<Valtro_CarControllerV3>()));
    }

    // The next frame: a fixed-time frame awaits the plan promised to it, so the answer is there every run.
    void WaitForTheHint() {
        engine.RunFrames(1);
        // Ready and NoRoute both pass here; the caller asserts which of them it expects.
        ASSERT_NE(Hint().GetState(), pupHint::State::Thinking) << "the plan came back";
    }

    // Needs a level in play with no popup open, since it begins at the pause button of the in-game
    // canvas. It may be called again later in the same level, as long as the pause popup has been
    // closed in between.
    void ShowMeFromThePause() {
        Click("IngameCanvas/Hud/Buttons/PauseButton");
        Click("Popups/Pause/ShowMe");
        EXPECT_FALSE(Shown("Popups/Pause")) << "the hint takes the pause popup's place";
        EXPECT_TRUE(Shown("Popups/Hint"));
        // Has to be checked before WaitForTheHint, whose frame takes the hint out of this state.
        // State and panel are separate things: the hint is already thinking while its Thinking
        // panel stays hidden.
        EXPECT_EQ(Hint().GetState(), pupHint::State::Thinking);
        EXPECT_FALSE(Shown("Popups/Hint/Panel/Thinking")) << "a quick plan shows no thinking";
        WaitForTheHint();
    }

    // Pens the car in with walls a metre clear of it on every side, in the level's layout.
    void PenTheCarIn() {
        engine::Transform& layout = *Level().GetTransform().GetChild(0);
        const engine::Transform& car = Car().GetTransform();
        const glm::vec3 centre = car.GetPosition();
        const glm::vec3 ahead = car.Forward(), side = car.Right();
        // Builds one wall centred at `at`, with its length running along `along`. quatLookAt
        // points the local -Z axis at the direction it is given, so the negated `along` turns +Z,
        // the axis that carries `length`, onto the wanted line.
        const auto wall = [&](glm::vec3 at, glm::vec3 along, float length) {
            engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Pen");
            object->GetTransform().SetParent(&layout, false);
            // The height of 0.6 is half of the box's 1.2, so the wall stands from 0 up to 1.2
            // whatever the height of the car's own origin.
            object->GetTransform().SetPosition({at.x, 0.6f, at.z});
            object->GetTransform().SetRotation(glm::quatLookAt(-along, glm::vec3(0, 1, 0)));
            object->AddComponent<engine::BoxCollider>()->size = {0.3f, 1.2f, length};
        };
        // The lengths are chosen to close the corners. The end walls reach 2.5 m to each side,
        // past the outer faces of the side walls at 2.2 + 0.15 = 2.35 m; the side walls reach 3.75
        // m, level with the outer faces of the end walls at 3.6 + 0.15. Moving a wall outwards
        // without lengthening its neighbours can open a gap and give the planner a way out.
        wall(centre + ahead * 3.6f, side, 5.0f);
        wall(centre - ahead * 3.6f, side, 5.0f);
        wall(centre + side * 2.2f, ahead, 7.5f);
        wall(centre - side * 2.2f, ahead, 7.5f);
        engine.RunFrames(1);
    }
};

TEST_F(HintPopupTest, ShowMeDrawsTheRouteFromWhereTheCarStandsAndDriveItGoesOnAlongIt) {
    DriveInto(7, 1.6);
    const glm::vec3 startSlot = Level().GetTransform().GetChild(0)->GetChild(0)->GetPosition();
    // Without this distance the later check on the route's first point could not tell a plan made
    // from the car's pose from one made from the start slot.
    ASSERT_GT(glm::distance(Car().GetTransform().GetPosition(), startSlot), 2.0f) << "the car is mid-level";
    ShowMeFromThePause();

    ASSERT_EQ(Hint().GetState(), pupHint::State::Ready);
    EXPECT_TRUE(Shown("Popups/Hint/Panel/Ready"));
    EXPECT_FALSE(Shown("Popups/Hint/Panel/Thinking"));
    EXPECT_FALSE(Shown("Popups/Hint/Panel/NoRoute"));
    ASSERT_TRUE(Ribbon().IsShown());
    const planning::Route& route = Ribbon().GetRoute();
    const planning::Pose2 car = CarPose();
    EXPECT_LT(std::hypot(route.points.front().pose.x - car.x, route.points.front().pose.y - car.y), 1e-3)
        << "planned from the car's pose, not from the start";
    EXPECT_FALSE(Ribbon().GetMesh()->GetIndices().empty()) << "the route is drawn";
    // The test goes on by holding the up key, so a route that began in reverse would leave the
    // ribbon's progress check without meaning.
    ASSERT_TRUE(route.points[1].forward) << "from here the way starts forwards";

    Click("Popups/Hint/Panel/Ready/Buttons/DriveIt");
    EXPECT_FALSE(Shown("Popups/Hint"));
    EXPECT_FALSE(Shown("Popups/Pause"));
    EXPECT_TRUE(Shown("IngameCanvas"));
    EXPECT_STREQ(Level().StateName(), "playing");
    EXPECT_EQ(Car().GetComponent<engine::Rigidbody>()->constraints, engine::RigidbodyConstraints::None) << "released";
    EXPECT_TRUE(Ribbon().IsShown()) << "the route stays drawn";
    Key(SDLK_UP, true);
    Run(1.0);
    Key(SDLK_UP, false);
    Run(0.5);
    EXPECT_GT(Ribbon().Driven(), 0.5) << "the ribbon follows the car along the route";
    // Following a drawn route is still the player's own driving, so parking after DriveIt is not
    // treated as a skip.
    EXPECT_FALSE(Level().DrivenForPlayer());
}

TEST_F(HintPopupTest, BackAndTheBackKeyReturnToThePausePopupAndClearTheRoute) {
    DriveInto(7, 1.6);
    // Both ways back run in the same level, so the first pass must end in play again: Resume
    // closes the pause popup, and the second pass can then click the pause button.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the Back button");
        ShowMeFromThePause();
        ASSERT_TRUE(Ribbon().IsShown());
        if (byKey) PressKey(SDLK_ESCAPE);
        else Click("Popups/Hint/Panel/Ready/Buttons/Back");
        EXPECT_FALSE(Shown("Popups/Hint"));
        EXPECT_TRUE(Shown("Popups/Pause"));
        EXPECT_FALSE(Ribbon().IsShown());
        // Checks the geometry as well as the shown flag, so a hidden ribbon that kept its old
        // triangles would fail.
        EXPECT_TRUE(Ribbon().GetMesh()->GetIndices().empty());
        Click("Popups/Pause/Panel/Buttons/Resume");
        Run(0.1);
    }
}

TEST_F(HintPopupTest, ABoxedInCarIsToldThereIsNoWayOutAndOfferedARestart) {
    DriveInto(7, 1.6);
    PenTheCarIn();
    ShowMeFromThePause();
    ASSERT_EQ(Hint().GetState(), pupHint::State::NoRoute);
    EXPECT_TRUE(Shown("Popups/Hint/Panel/NoRoute"));
    EXPECT_FALSE(Shown("Popups/Hint/Panel/Ready"));
    EXPECT_EQ(TextAt("Popups/Hint/Panel/NoRoute/Message"), "No way out from here");
    EXPECT_FALSE(Ribbon().IsShown());
    Click("Popups/Hint/Panel/NoRoute/Buttons/Restart");
    EXPECT_TRUE(Shown("Popups/Loading"));
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, 7) << "the same level, from its start";
    EXPECT_EQ(Level().hit_counter, 5);
}

TEST_F(HintPopupTest, FromTheFailPopupDriveItGoesOnFromWhereTheCarStoppedWithFullHits) {
    DriveInto(7, 1.6);
    // Starting from zero makes the later count of 5 proof of a refill; a counter left untouched at
    // 5 would pass without one.
    Level().hit_counter = 0;
    Level().FailLevel();
    // Just past the 2.5 s that the fail popup waits after the failure.
    Run(2.6);
    ASSERT_TRUE(Shown("Popups/Fail"));
    Click("Popups/Fail/ShowMe");
    EXPECT_FALSE(Shown("Popups/Fail"));
    WaitForTheHint();
    ASSERT_EQ(Hint().GetState(), pupHint::State::Ready);
    Click("Popups/Hint/Panel/Ready/Buttons/DriveIt");
    EXPECT_FALSE(Shown("Popups/Hint"));
    EXPECT_STREQ(Level().StateName(), "playing");
    EXPECT_EQ(Level().hit_counter, 5);
    EXPECT_TRUE(Shown("IngameCanvas"));
    EXPECT_TRUE(Ribbon().IsShown());
}

TEST_F(HintPopupTest, DriveItForMeParksTheCarFromMidLevelThroughThePlayersControls) {
    DriveInto(7, 1.6);
    ShowMeFromThePause();
    ASSERT_EQ(Hint().GetState(), pupHint::State::Ready);
    // Read while the hint is still open and kept only for the failure message, as the ribbon may
    // no longer hold this route once the drive is over.
    const int manoeuvres = Ribbon().GetRoute().manoeuvres;
    Click("Popups/Hint/Panel/Ready/Buttons/DriveItForMe");
    EXPECT_EQ(Profile().driveType, DriveMobile::Button) << "it steers with the buttons, as a player may switch to";
    // Allows up to 90 s of game time, but looks at the state after every frame and stops at the
    // first one that is not "playing", before the skip goes on to open the next level. The
    // std::string makes this a comparison of text; two char pointers would compare addresses.
    for (int frame = 0; frame < 60 * 90 && Level().StateName() == std::string("playing"); ++frame) Run(1.0 / 60.0);
    ASSERT_STREQ(Level().StateName(), "skipped") << "parked by the autopilot (the route had " << manoeuvres
                                                 << " changes of direction)";
    EXPECT_EQ(Level().hit_counter, 5) << "without a touch";
}

TEST_F(HintPopupTest, TakingTheWheelBackFromTheAutopilotMakesTheParkingThePlayersOwn) {
    DriveInto(1, 0.8);
    ShowMeFromThePause();
    Click("Popups/Hint/Panel/Ready/Buttons/DriveItForMe");
    ASSERT_TRUE(Level().DrivenForPlayer());
    Run(0.5);
    // A new hint stops the demonstration; the player drives this one.
    ShowMeFromThePause();
    // The mark is cleared as soon as the new hint opens, before a button is chosen. Were it to
    // survive, the parking below would end as "skipped".
    EXPECT_FALSE(Level().DrivenForPlayer());
    Click("Popups/Hint/Panel/Ready/Buttons/DriveIt");
    // Held to the end without a release: level 1 can be parked with the gas alone.
    Key(SDLK_UP, true);
    for (int frame = 0; frame < 60 * 30 && Level().StateName() == std::string("playing"); ++frame) Run(1.0 / 60.0);
    EXPECT_STREQ(Level().StateName(), "completed");
    Run(2.5);
    EXPECT_TRUE(Shown("Popups/Complete"));
    EXPECT_EQ(Utility::LoadGameData()->completeCount, 1);
}

TEST_F(HintPopupTest, ALevelTheAutopilotParksCountsAsSkippedUntilThePlayerParksItThemselves) {
    DriveInto(1, 0.8);
    ShowMeFromThePause();
    ASSERT_EQ(Hint().GetState(), pupHint::State::Ready);
    Click("Popups/Hint/Panel/Ready/Buttons/DriveItForMe");
    EXPECT_FALSE(Shown("Popups/Hint"));
    EXPECT_TRUE(Level().DrivenForPlayer());
    const autopilot::Autopilot* pilot = Car().GetComponent<autopilot::Autopilot>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->GetState(), autopilot::Autopilot::State::Driving);
    for (int frame = 0; frame < 60 * 60 && Level().StateName() == std::string("playing"); ++frame) Run(1.0 / 60.0);
    ASSERT_STREQ(Level().StateName(), "skipped") << "the autopilot parked the car";
    // A skip moves on by itself, with no results popup and no Next button to click.
    ASSERT_TRUE(RunUntilSceneChange(3.0)) << "the next level opens";
    EXPECT_EQ(Level().levelModel->levelId, 2);
    EXPECT_FALSE(Shown("Popups/Complete"));

    // The stored profile, as any of its readers sees it: the skip rules.
    std::shared_ptr<PlayerModel> saved = Utility::LoadGameData();
    // A skip moves the player on and opens level 2, but unlockLevel, the completion count and the
    // level's stars and score stay as they were. The second half of the test shows these same
    // values change once the player parks.
    EXPECT_EQ(saved->currentLevel, 2);
    EXPECT_TRUE(saved->GetLevel(2)->unlock);
    EXPECT_EQ(saved->unlockLevel, 1) << "not raised by a skip";
    EXPECT_EQ(saved->completeCount, 0);
    EXPECT_EQ(saved->GetLevel(1)->currentStar, 0) << "no result recorded for the skipped level";
    EXPECT_EQ(saved->GetLevel(1)->totalScore, 0);

    // The player comes back to level 1 and parks it with the gas alone: now it is completed.
    saved->currentLevel = 1;
    OpenLevel(*saved);
    Run(6.0);
    Key(SDLK_UP, true);
    for (int frame = 0; frame < 60 * 30 && Level().StateName() == std::string("playing"); ++frame) Run(1.0 / 60.0);
    ASSERT_STREQ(Level().StateName(), "completed");
    Run(2.5);
    EXPECT_TRUE(Shown("Popups/Complete"));
    // Loaded afresh, so the checks read what the completion stored and not the copy edited above.
    saved = Utility::LoadGameData();
    EXPECT_EQ(saved->GetLevel(1)->currentStar, 3);
    EXPECT_GT(saved->GetLevel(1)->totalScore, 0);
    // Level 2 was already open through the skip, yet unlockLevel rises from 1 to 2 only with this
    // completion.
    EXPECT_EQ(saved->unlockLevel, 2);
    EXPECT_EQ(saved->completeCount, 1);
}

}  // namespace
}  // namespace game::test
