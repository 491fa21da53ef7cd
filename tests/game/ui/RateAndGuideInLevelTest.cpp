// The rating and help popups in the real MainScene: the rating popup offered once in the game's life after
// level LocalConfig::levelRate, the review that falls back to the store page, and the help panel of the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelController.h"
#include "game/ui/Links.h"
#include "game/ui/pupGuide.h"
#include "game/ui/pupRate.h"
#include "sdk/review/InAppReview.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

// Plays levels in the real scene up to the results popup and checks what its Next button leads to:
// the rating popup once, or the next level. Complete sets up a fresh profile, opens, starts and
// finishes a level, and waits for the results. The review tests switch the service on or off and
// look at the recorded links, because a review that can't be shown opens the store page instead.
// The guide tests open the help popup on several levels and compare the visible panel with what
// PanelFor computes.
class RateInLevelTest : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        // The review service's state is static, so it is reset before the test as well as after
        // it.
        sdk::InAppReview::Reset();
        engine::Device::SetRecordLinks(true);
        ASSERT_TRUE(engine::Settings::Load(std::string(VELMORA_TEST_DATA_DIR) + "/Settings.json"));
        before = engine::Device::OpenedLinks().size();
    }
    void TearDown() override {
        engine::Device::SetRecordLinks(false);
        engine::Settings::Clear();
        sdk::InAppReview::Reset();
        LevelWorld::TearDown();
    }
    // Completes `level` (reached for the first time) and waits until the results popup's buttons are live.
    void Complete(int level, bool showRate = false) {
        // A new profile for each call lets one test complete several levels without carrying over
        // progress or the showRate mark.
        stored = std::make_shared<PlayerModel>();
        stored->currentLevel = level;
        // Current and unlocked level are equal, which makes this the furthest level reached so
        // far.
        stored->unlockLevel = level;
        stored->showRate = showRate;
        OpenLevel(*stored);
        Level().StartLevel();
        Level().CompleteLevel();
        // The results popup comes up some time after completion, and its buttons can be clicked
        // only later still.
        Run(3.5);
        ASSERT_TRUE(Shown("Popups/Complete"));
    }
    std::vector<std::string> Opened() const {
        const auto& all = engine::Device::OpenedLinks();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    size_t before = 0;
};

TEST_F(RateInLevelTest, AfterTheRatingLevelNextOffersTheRatingPopupWhichMarksAndSavesTheProfileAtOnce) {
    Complete(LocalConfig::levelRate);
    Click("Popups/Complete/Panel/Buttons/Next");
    EXPECT_TRUE(Shown("Popups/Rate"));
    EXPECT_FALSE(Shown("Popups/Complete"));
    Run(0.1);
    EXPECT_TRUE(Profile().showRate);
    // Reads the saved data back, since the mark in memory alone would be lost if the game closed
    // now.
    EXPECT_TRUE(Utility::LoadGameData()->showRate) << "saved as soon as it is shown, whatever is tapped";
    Click("Popups/Rate/Panel/Buttons/Later");
    EXPECT_FALSE(Shown("Popups/Rate"));
    EXPECT_TRUE(Shown("Popups/Complete"));
    // The results popup has just come back, so it gets time before its button is clicked again.
    Run(1.1);
    Click("Popups/Complete/Panel/Buttons/Next");
    EXPECT_FALSE(Shown("Popups/Rate")) << "once in the game's life";
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, LocalConfig::levelRate + 1);
}

TEST_F(RateInLevelTest, OtherLevelsAndAProfileThatHasSeenItGoStraightOn) {
    struct Case {
        int level;
        bool showRate;
    };
    // Takes the levels on both sides of the rating level, then the rating level itself with the
    // mark already set.
    for (const Case& c : {Case{LocalConfig::levelRate - 1, false}, Case{LocalConfig::levelRate + 1, false},
                          Case{LocalConfig::levelRate, true}}) {
        Complete(c.level, c.showRate);
        Click("Popups/Complete/Panel/Buttons/Next");
        EXPECT_FALSE(Shown("Popups/Rate")) << "level " << c.level;
        ASSERT_TRUE(RunUntilSceneChange()) << "level " << c.level;
        // Going straight on must not set the mark, or a player on an earlier level would never be
        // offered the popup.
        EXPECT_EQ(Profile().showRate, c.showRate) << "level " << c.level;
    }
}

TEST_F(RateInLevelTest, WithoutTheStoresReviewServiceRatingOpensTheGamesStorePage) {
    Complete(LocalConfig::levelRate);
    Click("Popups/Complete/Panel/Buttons/Next");
    Run(0.1);
    // SetUp's reset is the only thing done to the review service here, so the request fails and
    // the store page takes over.
    engine::LogCapture log;
    Click("Popups/Rate/Panel/Buttons/Rate");
    EXPECT_TRUE(Shown("Popups/Complete")) << "back to the results at once";
    EXPECT_FALSE(Shown("Popups/Rate"));
    EXPECT_TRUE(Opened().empty()) << "the service answers later";
    Run(0.1);
    // Comparing the whole list also proves that the page was opened just once.
    EXPECT_EQ(Opened(), std::vector<std::string>{Links::StorePage()});
    EXPECT_EQ(Links::StorePage(), "https://play.google.com/store/apps/details?id=com.velmora.parking");
    EXPECT_TRUE(log.Contains("Handle error when loading review prompt"));
}

TEST_F(RateInLevelTest, AReviewFlowThatIsShownOpensNoStorePage) {
    // Has to come after SetUp, whose reset would undo it.
    sdk::InAppReview::SetServiceAvailable(true);
    Complete(LocalConfig::levelRate);
    Click("Popups/Complete/Panel/Buttons/Next");
    Run(0.1);
    engine::LogCapture log;
    Click("Popups/Rate/Panel/Buttons/Rate");
    Run(0.2);
    EXPECT_EQ(sdk::InAppReview::LaunchedFlows(), 1);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(log.Contains("LaunchReviewFlow: True True NoError")) << log.Text();
}

TEST(RateReviewTest, ALaunchThatFailsOpensTheStorePageToo) {
    // There is no fixture in this test, so it brings its own engine to run the request's frames.
    engine::Engine running;
    sdk::InAppReview::Reset();
    sdk::InAppReview::SetServiceAvailable(true);
    std::vector<bool> results;
    // The callback writes to results by reference, so the vector has to outlive the frames run
    // below.
    pupRate::RequestReview([&](bool shown) { results.push_back(shown); });
    // The service goes away between the request and the launch.
    sdk::InAppReview::SetServiceAvailable(false);
    engine::LogCapture log;
    running.RunFrames(2);
    // One entry, false: the caller hears back exactly once even though the service vanished
    // midway.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("LaunchReviewFlow: False True NoError")) << log.Text();
    // No TearDown does this here, and the next test would inherit the changed service state.
    sdk::InAppReview::Reset();
}

class GuideInLevelTest : public LevelWorld {
protected:
    // Which of the help panels show: "010" is the second of three.
    std::string PanelsShown() {
        const auto* guide = engine.GetSceneManager().GetActiveScene()->Find("Popups/Guide")->GetComponent<pupGuide>();
        std::string shown;
        for (const auto& panel : guide->GuideLevel) shown += panel->IsActiveSelf() ? '1' : '0';
        return shown;
    }
};

TEST_F(GuideInLevelTest, TheHelpButtonShowsTheLevelsPanelAndTheLastPanelServesTheLevelsWithoutOne) {
    struct Case {
        int level;
        const char* shown;
    };
    // With three panels, levels 1 to 3 each have their own, while 7 and 49 share the third.
    for (const Case& c : {Case{1, "100"}, Case{2, "010"}, Case{3, "001"}, Case{7, "001"}, Case{49, "001"}}) {
        OpenLevel(c.level);
        Level().StartLevel();  // the driving interface shows
        Click("IngameCanvas/Hud/Buttons/HelpButton");
        EXPECT_TRUE(Shown("Popups/Guide")) << "level " << c.level;
        EXPECT_EQ(PanelsShown(), c.shown) << "level " << c.level;
        Click("Popups/Guide/Panel/Buttons/Ok");
        EXPECT_FALSE(Shown("Popups/Guide"));
    }
}

TEST(GuidePanelTest, EachLevelHasItsPanelAndTheRestTheLast) {
    // The index is the level minus one when that lies inside the array, otherwise the last panel:
    // level 2 of 3 gives 1, level 7 gives 2.
    EXPECT_EQ(pupGuide::PanelFor(2, 3), 1);
    EXPECT_EQ(pupGuide::PanelFor(3, 3), 2);
    EXPECT_EQ(pupGuide::PanelFor(7, 3), 2);
    EXPECT_EQ(pupGuide::PanelFor(0, 3), 2) << "a level before the first is beyond the array too";
    EXPECT_EQ(pupGuide::PanelFor(1, 1), 0);
    // With no panels the last index works out as 0 - 1, so -1 stands for no panel at all.
    EXPECT_EQ(pupGuide::PanelFor(4, 0), -1);
}

}  // namespace
}  // namespace game::test
