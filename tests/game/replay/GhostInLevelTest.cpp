// The ghost in a real level: after a completed run it drives that run beside the player, within a few
// centimetres of where the car went; the settings popup's toggle hides and shows it at once, and the choice
// survives a restart.
#include <SDL_keycode.h>

#include <fstream>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelController.h"
#include "game/replay/AttemptRecorder.h"
#include "game/replay/GhostCar.h"
#include "game/replay/GhostPreference.h"
#include "game/replay/ReplayStore.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/support/InputEvents.h"

namespace game::replay {
namespace {

// Opens level 1 as a player would and compares the ghost with the best run in ReplayStore. What is
// stored before StartLevelOne decides the outcome: a run just driven or one made by hand brings a
// ghost, while an empty store or a damaged file brings none. Recorder and Ghost look their objects
// up in the active scene on each call and give null when there is none, so the tests fetch them
// again after a level is reopened.
class GhostInLevelTest : public test::LevelWorld {
protected:
    engine::Scene& Scene() { return *engine.GetSceneManager().GetActiveScene(); }
    AttemptRecorder* Recorder() {
        engine::GameObject* level = Scene().Find("Level");
        return level ? level->GetComponent<AttemptRecorder>() : nullptr;
    }
    GhostCar* Ghost() {
        engine::GameObject* holder = Scene().Find("Ghost");
        return holder ? holder->GetComponent<GhostCar>() : nullptr;
    }
    // Level 1 opened and its opening sweep run, so the attempt has started.
    void StartLevelOne() {
        OpenLevel(1);
        // Six seconds have to cover the opening sweep. A failed ASSERT in this helper returns from
        // the helper only; the calling test goes on.
        Run(6.0);
        ASSERT_TRUE(Shown("IngameCanvas")) << "the opening sweep has started the level";
        ASSERT_NE(Recorder(), nullptr) << "the level records the attempt from its start";
    }
    // The driven run is stored and looked up through this same rounding, so two clocks that differ
    // by a tiny float error still meet on one key.
    static int Key(float clock) { return static_cast<int>(clock * 1000.0f + 0.5f); }
};

TEST_F(GhostInLevelTest, TheBestRunsGhostFollowsItWithinAFewCentimetres) {
    StartLevelOne();
    EXPECT_EQ(Ghost(), nullptr) << "no ghost before a best run";

    // The first attempt: the gas held into the slot, the car's pose after every frame kept under the clock.
    std::map<int, glm::vec3> driven;
    pending.push_back(testsupport::KeyEvent(true, SDLK_UP));
    // The cap of 1800 frames, 30 s, lets a run that never completes fail at the assert below
    // instead of looping forever. Comparing with a std::string compares the text, not the
    // pointers.
    for (int frame = 0; frame < 60 * 30 && Level().StateName() != std::string("completed"); ++frame) {
        Run(1.0 / 60.0);
        driven[Key(Recorder()->Clock())] = Level().Car->GetTransform().GetPosition();
    }
    ASSERT_STREQ(Level().StateName(), "completed");
    pending.push_back(testsupport::KeyEvent(false, SDLK_UP));
    ASSERT_NE(Level().LastRecording(), nullptr);
    EXPECT_TRUE(Level().LastRecording()->completed);
    const engine::Result<AttemptRecording> best = ReplayStore::LoadBest(1);
    ASSERT_TRUE(best.Ok());
    EXPECT_EQ(best.Get().hitsLeft, 5);
    EXPECT_EQ(best.Get().levelTime, Level().timeLevel);

    // The next attempt: the player waits; the ghost drives on.
    StartLevelOne();
    GhostCar* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->IsShown());
    const engine::GameObject& model = *ghost->Model();
    // The model must carry no collider, body or sound, and its Body must not be tagged Player, so
    // that code going by that tag does not take it for the player's car.
    EXPECT_TRUE(model.GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_TRUE(model.GetComponentsInChildren<engine::Rigidbody>(true).empty());
    EXPECT_TRUE(model.GetComponentsInChildren<engine::AudioSource>(true).empty());
    EXPECT_NE(model.GetTransform().Find("Body"), nullptr) << "the car's own model";
    EXPECT_NE(model.GetTransform().Find("Body")->GetGameObject().tag, "Player");

    // The baseline for both checks at the end: the ghost must be over 5 m from here, the player's
    // car within 5 cm.
    const glm::vec3 parked = Level().Car->GetTransform().GetPosition();
    int compared = 0;
    float worst = 0.0f;
    for (int frame = 0; frame < 60 * 30 && Recorder()->Clock() < best.Get().Duration(); ++frame) {
        Run(1.0 / 60.0);
        const auto truth = driven.find(Key(Recorder()->Clock()));
        // The clock of this attempt need not land on the same milliseconds as the first, so frames
        // without a partner are skipped. The count below makes sure more than 60 were compared.
        if (truth == driven.end()) continue;
        worst = std::max(worst, glm::length(ghost->GetTransform().GetPosition() - truth->second));
        ++compared;
    }
    EXPECT_GT(compared, 60);
    EXPECT_LT(worst, 0.03f) << "the ghost strays from the run by " << worst << " m";
    EXPECT_GT(glm::length(ghost->GetTransform().GetPosition() - parked), 5.0f) << "the ghost drove ahead";
    EXPECT_LT(glm::length(Level().Car->GetTransform().GetPosition() - parked), 0.05f)
        << "the ghost does not push the player's car";
}

AttemptRecording StandingRun() {
    // A best run without the driving: completed, with 5 hits left. PoseAt clamps at both ends, so
    // a single pose leaves the ghost standing at x = 3 for the whole attempt.
    AttemptRecording run;
    run.level = 1;
    run.car = "Car1";
    run.completed = true;
    run.hitsLeft = 5;
    run.levelTime = 3.0f;
    RecordedPose pose;
    pose.position = {3.0f, 0.0f, 0.0f};
    run.poses.push_back(pose);
    return run;
}

TEST_F(GhostInLevelTest, TheToggleHidesAndShowsTheGhostAtOnceAndTheChoiceSurvivesARestart) {
    // Has to be saved before the level opens, since the ghost is expected as soon as the attempt
    // has started.
    ASSERT_TRUE(ReplayStore::Save(StandingRun()).Ok());
    StartLevelOne();
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_TRUE(Ghost()->IsShown()) << "on when never set";

    const std::string toggle = "Setting/Panel/Content/Replay/Ghost/btnGhost";
    Level().OnSetting();
    Run(0.1);
    Click("Setting/Panel/Tabs/TabReplay");
    EXPECT_TRUE(Shown(toggle + "/On"));
    Click(toggle);
    EXPECT_FALSE(Ghost()->IsShown()) << "hidden at once, before another frame";
    EXPECT_TRUE(Shown(toggle + "/Off"));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt(GhostPreference::Key, -1), 0);
    Click("Setting/Panel/btnBack");
    Run(0.5);
    EXPECT_FALSE(Ghost()->IsShown());

    // A restart: the store reopened, a new scene.
    engine::KeyValueStore::ResetDefault();
    StartLevelOne();
    // Switched off, the ghost still exists but is hidden, which lets the toggle further down show
    // it in the running attempt.
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_FALSE(Ghost()->IsShown()) << "still off after a restart";
    Level().OnSetting();
    Run(0.1);
    Click("Setting/Panel/Tabs/TabReplay");
    EXPECT_TRUE(Shown(toggle + "/Off"));
    Click(toggle);
    EXPECT_TRUE(Ghost()->IsShown());
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt(GhostPreference::Key, -1), 1);
}

TEST_F(GhostInLevelTest, ADamagedBestRunIsOneLogLineAndNoGhost) {
    // Nothing has been saved yet, so the folder is made by hand. Without it the stream would fail
    // to open without a word, and the level would meet a missing file instead of a damaged one.
    std::filesystem::create_directories(ReplayStore::Folder());
    std::ofstream(ReplayStore::BestPath(1)) << "VMRP and then nothing sensible";
    // Starts before the level opens, so the line logged while the best run is loaded is counted.
    engine::LogCapture log;
    StartLevelOne();
    EXPECT_EQ(Ghost(), nullptr);
    EXPECT_EQ(log.Count("[Replay]"), 1) << log.Text();
    EXPECT_TRUE(Recorder()->IsRecording()) << "the attempt is recorded all the same";
}

}  // namespace
}  // namespace game::replay
