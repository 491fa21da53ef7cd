// The fail and pause popups: skip, restart and home, with and without interstitials.
#include <memory>

#include "engine/core/GameObject.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelController.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

class LevelPopupsTest : public LevelWorld {
protected:
    // The level failed and its popup open.
    void FailOn(int level, int completed = 0) {
        OpenLevel(level, completed);
        Level().StartLevel();
        Level().FailLevel();
        // 2.6 s is 156 frames, by the end of which the popup has to be open. A failed ASSERT here
        // returns from this helper, not from the test that called it.
        Run(2.6);
        ASSERT_TRUE(Shown("Popups/Fail"));
    }
    void PauseOn(int level, int completed, int hitsLeft) {
        OpenLevel(level, completed);
        Level().StartLevel();
        Level().hit_counter = hitsLeft;
        Run(0.1);
        Click("IngameCanvas/Hud/Buttons/PauseButton");
    }
};

TEST_F(LevelPopupsTest, AGrantedSkipStartsTheNextLevelWithoutRaisingTheUnlockLevel) {
    FakeAds& ads = WithAds();
    FailOn(12);
    Profile().unlockLevel = 12;
    Click("Popups/Fail/Panel/Buttons/Skip");
    EXPECT_EQ(ads.rewards, std::vector<std::string>{"Skip_level"});
    LevelAds::RewardComplete().Raise(true);
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, 13);
    EXPECT_TRUE(Profile().GetLevel(13)->unlock);
    EXPECT_EQ(Profile().unlockLevel, 12);
    EXPECT_EQ(Profile().completeCount, 0);
    EXPECT_EQ(Utility::LoadGameData()->currentLevel, 13) << "the skip is saved";
}

TEST_F(LevelPopupsTest, ARewardNotEarnedLeavesThePopupOpen) {
    WithAds();
    FailOn(12);
    Click("Popups/Fail/Panel/Buttons/Skip");
    LevelAds::RewardComplete().Raise(false);
    EXPECT_FALSE(RunUntilSceneChange(0.5));
    EXPECT_TRUE(Shown("Popups/Fail"));
    EXPECT_EQ(Profile().currentLevel, 12);
}

TEST_F(LevelPopupsTest, ARewardWhileThePopupIsClosedIsNotItsBusiness) {
    WithAds();
    OpenLevel(12);
    Level().StartLevel();
    LevelAds::RewardComplete().Raise(true);
    EXPECT_FALSE(RunUntilSceneChange(0.5));
    EXPECT_EQ(Profile().currentLevel, 12);
}

// Levels run from 1 to 49 in this world, so 49 has no successor and the skip has to fall back on
// the same id.
TEST_F(LevelPopupsTest, SkippingTheLastLevelStartsItAgain) {
    WithAds();
    FailOn(49);
    Click("Popups/Fail/Panel/Buttons/Skip");
    LevelAds::RewardComplete().Raise(true);
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, 49);
}

TEST_F(LevelPopupsTest, RestartFromTheFailPopupNeverAsksForAnInterstitial) {
    FakeAds& ads = WithAds();
    FailOn(8, 1);
    // Drops the requests made on the way to the popup, so the check below speaks of the restart
    // alone.
    ads.inters.clear();
    Click("Popups/Fail/Panel/Buttons/Restart");
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_TRUE(ads.inters.empty());
    EXPECT_EQ(Level().levelModel->levelId, 8);
    EXPECT_STREQ(Level().StateName(), "playing");
}

TEST_F(LevelPopupsTest, ThePauseScoreIsWhatTheAttemptWouldGetNow) {
    struct Case {
        int hits;
        const char* points;
        const char* score;
    };
    // The score is the points plus 150: 5 hits left give 150 and 300, 3 give 100 and 250, 1 gives
    // 50 and 200.
    for (const Case& c : {Case{5, "150", "300"}, Case{3, "100", "250"}, Case{1, "50", "200"}}) {
        PauseOn(4, 0, c.hits);
        EXPECT_EQ(TextAt("Popups/Pause/Panel/Scores/HitpointRow/Value"), c.points) << c.hits;
        EXPECT_EQ(TextAt("Popups/Pause/Panel/Scores/ScoreRow/Value"), c.score) << c.hits;
    }
}

TEST_F(LevelPopupsTest, HomeAsksForAnInterstitialOnlyOnceEnoughLevelsAreFinished) {
    struct Case {
        int completed;
        bool inter;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        FakeAds& ads = WithAds();
        PauseOn(4, c.completed, 5);
        // Starts from a value other than NONE, so the check after the scene change shows that it
        // was cleared.
        GameController::Instance()->showPopup = GaragePopup::LEVEL;
        Click("Popups/Pause/Panel/Buttons/Home");
        ASSERT_TRUE(RunUntilSceneChange()) << c.completed;
        EXPECT_EQ(ActiveScene(), "GarageScene");
        EXPECT_EQ(ads.inters, c.inter ? std::vector<std::string>{"Pause_home"} : std::vector<std::string>{});
        EXPECT_EQ(GameController::Instance()->showPopup, GaragePopup::NONE);
        engine::GameObject::Destroy(&ads.GetGameObject());
        Run(0.02);
    }
}

TEST_F(LevelPopupsTest, RestartFromThePauseAsksForAnInterstitialOnceEnoughLevelsAreFinished) {
    FakeAds& ads = WithAds();
    // Has to be set before the press: ShowInter reads it when the request comes in.
    ads.holdInter = true;
    PauseOn(4, 2, 5);
    Click("Popups/Pause/Panel/Buttons/Restart");
    EXPECT_EQ(ads.inters, std::vector<std::string>{"Pause_restart"});
    EXPECT_FALSE(RunUntilSceneChange(0.5)) << "the reload waits for the ad";
    ads.CloseInter();
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, 4);
}

TEST_F(LevelPopupsTest, HomeWithoutAnAdControllerStillGoesToTheGarage) {
    // Five finished levels are more than the two that bring an interstitial, so it is the absent
    // controller that is tested here and not the count.
    PauseOn(4, 5, 5);
    Click("Popups/Pause/Panel/Buttons/Home");
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(ActiveScene(), "GarageScene");
}

}  // namespace
}  // namespace game::test
