// The results popup: grades, the licence panel, the profile's progress and the ways on.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/core/LevelModel.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelController.h"
#include "game/level/LevelGrade.h"
#include "game/level/pupComplete.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

// Plays levels to their completion with a chosen number of hits left and checks what the results
// popup shows and what the profile keeps. Complete builds and stores the profile, ends the level
// and runs the first animations; the tests then run another second or so for the licence bar or
// the buttons before they look or click. Expected values come in two groups, the popup's own texts
// and fields, and the profile both in memory and as read back from storage.
class LevelResultsTest : public LevelWorld {
protected:
    // Plays `level` (with the profile's unlockLevel at `unlocked`) to a completion with `hitsLeft`, and lets the
    // results popup finish its animations.
    pupComplete& Complete(int level, int unlocked, int hitsLeft, int completed = 0) {
        // Built by hand because OpenLevel(level, completed) sets unlockLevel to the level itself,
        // while a replay needs the two to differ.
        auto profile = std::make_shared<PlayerModel>();
        profile->currentLevel = level;
        profile->unlockLevel = unlocked;
        profile->completeCount = completed;
        stored = profile;
        OpenLevel(*profile);
        Level().StartLevel();
        // Set between start and completion, so the grade is worked out from this number and not
        // from the count a new attempt begins with.
        Level().hit_counter = hitsLeft;
        Level().CompleteLevel();
        Run(2.4);
        return *Level().Complete->GetComponent<pupComplete>();
    }
    // Counts the children of the star row whose sprite is the shown star. Each child of the row
    // has to carry a UiImage, as the pointer is used directly.
    int StarsShown(const pupComplete& popup) const {
        int shown = 0;
        const engine::Transform& row = popup.Stars->GetTransform();
        for (int i = 0; i < row.GetChildCount(); ++i) {
            const engine::UiImage* image = row.GetChild(i)->GetGameObject().GetComponent<engine::UiImage>();
            if (image->sprite == popup.imgStarShow) ++shown;
        }
        return shown;
    }
};

TEST(LevelGradeTest, HitsLeftGiveStarsAndPoints) {
    struct Case {
        int hits, stars, points;
    };
    // The grade changes between 4 and 3 hits and between 2 and 1, so both sides of each step are
    // listed. Points are 50 per star, and no hits left still earns one star.
    for (const Case& c : {Case{5, 3, 150}, Case{4, 3, 150}, Case{3, 2, 100}, Case{2, 2, 100}, Case{1, 1, 50},
                          Case{0, 1, 50}}) {
        const LevelGrade grade = LevelGrade::ForHitsLeft(c.hits);
        EXPECT_EQ(grade.stars, c.stars) << c.hits;
        EXPECT_EQ(grade.hitpoint, c.points) << c.hits;
    }
}

TEST_F(LevelResultsTest, FirstCompletionOfLevelThreeShowsTheLicenceAndUnlocksLevelFour) {
    pupComplete& popup = Complete(3, 3, 5);
    EXPECT_TRUE(popup.pnlDriverLicense->IsActiveSelf());
    EXPECT_FALSE(popup.pnlCompletedLevel->IsActiveSelf());
    EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/Class/Text"), "A");
    // Each licence class spans ten levels: level 3 is the third of class A, so 30%, and the bar
    // ends at 3 on a scale where 10 is full.
    EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/Percent"), "30%");
    Run(1.1);
    EXPECT_NEAR(popup.processLicense->GetValue(), 3.0f, 1e-4f);
    EXPECT_EQ(StarsShown(popup), 3);
    EXPECT_EQ(popup.totalScore, 300);

    const PlayerModel& profile = Profile();
    EXPECT_EQ(profile.currentLevel, 4);
    EXPECT_EQ(profile.unlockLevel, 4);
    EXPECT_TRUE(profile.GetLevel(4)->unlock);
    EXPECT_TRUE(profile.GetLevel(4)->current);
    // The current mark moves along: it is set on level 4 and taken off level 3.
    EXPECT_FALSE(profile.GetLevel(3)->current);
    EXPECT_EQ(profile.GetLevel(3)->totalScore, 300);
    EXPECT_EQ(profile.GetLevel(3)->currentStar, 3);

    // Reads the profile back from storage, so this fails if the results were changed in memory
    // alone.
    const std::shared_ptr<PlayerModel> saved = Utility::LoadGameData();
    EXPECT_EQ(saved->currentLevel, 4) << "the results are saved";
    EXPECT_EQ(saved->completeCount, 1);
}

TEST_F(LevelResultsTest, TheLicenceMovesToTheNextClassWhenTheBarIsFull) {
    struct Case {
        int level;
        const char* shown;
        const char* after;  // once the bar has filled
    };
    // Levels 10, 30 and 40 each close a class, so the bar fills completely. After 10 the class
    // goes from A to B, after 30 from C to S, and after 40 it stays at S because no class follows.
    for (const Case& c : {Case{10, "A", "B"}, Case{30, "C", "S"}, Case{40, "S", "S"}}) {
        pupComplete& popup = Complete(c.level, c.level, 5);
        EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/Class/Text"), c.shown) << c.level;
        EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/Percent"), "100%") << c.level;
        Run(1.1);
        EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/Class/Text"), c.after) << c.level;
        EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/License"), std::string("Driver License ") + c.after);
        // The std::string makes this a comparison of characters; two const char pointers would
        // compare addresses.
        const bool switched = std::string(c.shown) != c.after;
        EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/Percent"), switched ? "0%" : "100%") << c.level;
        // A switch empties the bar for the new class, while the last class keeps it full at 10.
        EXPECT_NEAR(popup.processLicense->GetValue(), switched ? 0.0f : 10.0f, 1e-4f) << c.level;
    }
}

TEST_F(LevelResultsTest, ReplayingAnOlderLevelShowsThePlainPanelAndKeepsTheUnlockLevel) {
    // Level 3 is replayed with 12 unlocked, 1 hit left and 4 completions. That gives one star, 50
    // points and a score of 50 + 150 = 200, and the completions go to 5.
    pupComplete& popup = Complete(3, 12, 1, 4);
    EXPECT_FALSE(popup.pnlDriverLicense->IsActiveSelf());
    EXPECT_TRUE(popup.pnlCompletedLevel->IsActiveSelf());
    EXPECT_EQ(StarsShown(popup), 1);
    EXPECT_EQ(TextAt("Popups/Complete/Panel/CompletedLevel/HitpointRow/Value"), "50");
    EXPECT_EQ(TextAt("Popups/Complete/Panel/CompletedLevel/ScoreRow/Value"), "200");
    EXPECT_EQ(Profile().unlockLevel, 12);
    // The current level follows the one just played, 3 + 1, even though the player had already
    // reached 12.
    EXPECT_EQ(Profile().currentLevel, 4);
    EXPECT_EQ(Profile().completeCount, 5) << "replays count as completions";
    EXPECT_EQ(Profile().currentGold, 0) << "no coins for a completion";
}

TEST_F(LevelResultsTest, TheLastLevelStaysTheCurrentOneAndNextReplaysIt) {
    Complete(49, 49, 3);
    EXPECT_EQ(Profile().currentLevel, 49);
    // The buttons appear about a second after the animations that Complete runs, and Click fails
    // the test on a button that is hidden or not interactable.
    Run(1.0);
    Click("Popups/Complete/Panel/Buttons/Next");
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(Level().levelModel->levelId, 49);
}

TEST_F(LevelResultsTest, TheButtonsWaitASecondThenNextPlaysTheFollowingLevel) {
    pupComplete& popup = Complete(6, 6, 4);
    EXPECT_FALSE(popup.listButton->IsActiveSelf());
    EXPECT_FALSE(popup.btnNext->interactable);
    Run(1.0);
    EXPECT_TRUE(popup.listButton->IsActiveSelf());
    Click("Popups/Complete/Panel/Buttons/Next");
    EXPECT_TRUE(Shown("Popups/Loading"));
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, 7);
    EXPECT_EQ(TextAt("IngameCanvas/Hud/LevelLabel/Text"), "Level 7");
    // The attempt before ended with 4, so 5 shows that the count was not carried over.
    EXPECT_EQ(Level().hit_counter, 5) << "a new attempt";
}

TEST_F(LevelResultsTest, RestartReplaysTheLevelJustCompleted) {
    Complete(6, 6, 4);
    Run(1.0);
    Click("Popups/Complete/Panel/Buttons/Restart");
    ASSERT_TRUE(RunUntilSceneChange());
    // The completion had moved the current level on to 7, so Restart has to set it back to 6
    // before the scene loads again.
    EXPECT_EQ(Profile().currentLevel, 6);
    EXPECT_EQ(Level().levelModel->levelId, 6);
    EXPECT_TRUE(Profile().GetLevel(7)->unlock) << "the next level stays unlocked";
}

TEST_F(LevelResultsTest, TheTimeIsRecordedInWholeSeconds) {
    auto profile = std::make_shared<PlayerModel>();
    profile->currentLevel = 2;
    profile->unlockLevel = 2;
    stored = profile;
    OpenLevel(*profile);
    Level().StartLevel();
    // Starts the clock directly in place of a key press, so the measured time begins exactly here.
    Level().StartClockAtFirstThrottle();
    // 12.7 s must be recorded as 12: the fraction is dropped, where rounding would give 13. The
    // 2.4 s run after the completion must not count either, or the result would be 15.
    Run(12.7);
    Level().CompleteLevel();
    Run(2.4);
    EXPECT_EQ(Profile().GetLevel(2)->currentTime, 12);
}

}  // namespace
}  // namespace game::test
