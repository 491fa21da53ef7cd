// The page panel without tiles, and the menus demo scene that opens the popups from a stand-in menu.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "dev/MenusDemoController.h"
#include "dev/MenusDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/GameController.h"
#include "game/core/LevelHelper.h"
#include "game/core/PlayerModel.h"
#include "game/ui/cSelectLevel.h"
#include "game/ui/pupAbout.h"
#include "game/ui/pupSelectLevel.h"
#include "tests/game/audio/AudioWorld.h"

namespace game {
namespace {

// Checks the paging panel on its own and then the menus demo scene as a whole. PagePanelTest wires
// a cSelectLevel to a bare page, slider and menu and follows its timed movement by running the
// engine for set spans. MenusDemoTest loads the registered demo scene, presses its menu buttons by
// path and watches popup and menu take turns; it also measures the level selection's rows. A last
// test calls the demo's profile helper without any scene.
class PagePanelTest : public test::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        engine::Scene& scene = *engine->GetSceneManager().GetActiveScene();
        menu = scene.CreateGameObject("Menu");
        menu->SetActive(false);
        engine::GameObject* holder = scene.CreateGameObject("Panel");
        panel = holder->AddComponent<cSelectLevel>();
        // The page is a child of the panel, so the local x read in the slide test is its offset
        // within the panel.
        page = scene.CreateGameObject("Page", &holder->GetTransform());
        engine::GameObject* bar = scene.CreateGameObject("Bar", &holder->GetTransform());
        bar->AddComponent<engine::RectTransform>();
        slider = bar->AddComponent<engine::Slider>();
        panel->MainMenu = menu;
        panel->levels = page;
        panel->levelsProcess = slider;
        // The first frame runs only after the three fields are set, so the panel's start-up work
        // finds them in place.
        engine->RunFrames(1);
    }
    engine::GameObject* menu = nullptr;
    engine::GameObject* page = nullptr;
    cSelectLevel* panel = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(PagePanelTest, TheBarIsFullFromTenClearedLevels) {
    struct Case {
        int cleared;
        float bar;
    };
    // Progress is a step, not a fraction: 9 cleared levels give 0 and 10 give 1. Negative counts
    // give 0 and larger ones stay at 1.
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{11, 1}, Case{40, 1}}) {
        EXPECT_EQ(cSelectLevel::ProgressFor(c.cleared), c.bar) << c.cleared;
    }
    panel->SetLevelProcess(12);
    // The bar is read after just over a second of engine time, not straight after the call.
    engine->RunFor(1.05);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

TEST_F(PagePanelTest, ASlideRefillsThePageOffScreenAndClosingShowsTheMenu) {
    // Starting from a full bar makes the 0 at the end evidence that the slide refilled it.
    slider->SetValue(1.0f);
    engine::LogCapture log;
    panel->OnPreNext(false);
    // Stops the slide partway: the page's contents have been refilled and it still stands more
    // than 100 units to the left. A further second brings it to rest at 0.
    engine->RunFor(0.55);
    EXPECT_TRUE(log.Contains("Set levels info"));
    EXPECT_LT(page->GetTransform().GetLocalPosition().x, -100.0f) << "going back, the new page comes in from the left";
    engine->RunFor(1.0);
    EXPECT_FLOAT_EQ(page->GetTransform().GetLocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    panel->OnClose();
    EXPECT_TRUE(menu->IsActiveSelf());
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
}

class MenusDemoTest : public test::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        engine::RenderModule::Register();
        // The scene has to be registered before it can be loaded by name.
        dev::MenusDemoScene::Register(engine->GetSceneManager());
        ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow(dev::MenusDemoScene::kName));
        engine->RunFrames(2);
    }
    engine::Scene& Scene() { return *engine->GetSceneManager().GetActiveScene(); }
    void Press(const char* path) { Scene().Find(path)->GetComponent<engine::Button>()->Press(); }
};

TEST_F(MenusDemoTest, TheMenuOpensEachPopupAndEachClosesBackToTheMenu) {
    auto* levels = Scene().FindObjectOfType<pupSelectLevel>(true);
    auto* about = Scene().FindObjectOfType<pupAbout>(true);
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(about, nullptr);
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance()->_player->levelData.Count(), 49);
    // The pointer is taken while the menu is showing and reused after it has been hidden, so no
    // lookup of an inactive object is needed.
    engine::GameObject* menu = Scene().Find("DemoCanvas/Menu");
    Press("DemoCanvas/Menu/Levels");
    EXPECT_TRUE(levels->IsShown());
    EXPECT_FALSE(menu->IsActiveSelf());
    levels->OnClose();
    EXPECT_TRUE(menu->IsActiveSelf());
    Press("DemoCanvas/Menu/About");
    EXPECT_TRUE(about->IsShown());
    about->OnClose();
    EXPECT_TRUE(menu->IsActiveSelf());
}

TEST_F(MenusDemoTest, TheLevelSelectionsRowsStandApartFromTopToBottom) {
    auto* levels = Scene().FindObjectOfType<pupSelectLevel>(true);
    ASSERT_NE(levels, nullptr);
    Press("DemoCanvas/Menu/Levels");
    // The popup must be open and have run a frame before its rows are measured.
    engine->RunFrames(1);
    // Laid out as a 1280x720 screen shows it (the overlay does so before drawing).
    for (engine::Transform* at = &levels->GetTransform(); at; at = at->GetParent()) {
        if (auto* canvas = at->GetGameObject().GetComponent<engine::Canvas>()) canvas->UpdateLayout(1280, 720, 96.0f);
    }
    // Screen pixels from the bottom left: corner 0 is a rect's bottom left, corner 1 its top left.
    const auto edges = [&](const char* path) -> std::pair<float, float> {
        engine::Transform* row = levels->GetTransform().Find(path);
        auto* rect = row ? row->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        // A missing row yields equal edges, so the bottom-below-top check fails with the row's
        // name instead of the test crashing.
        if (!rect) return {0.0f, 0.0f};
        const auto corners = rect->GetWorldCorners();
        return {corners[0].y, corners[1].y};
    };
    const char* rows[] = {"Panel/Page/Path", "Panel/Tabs", "Panel/Hint", "Panel/MoreGames"};
    // Compares neighbours only: four rows make three pairs, and i + 1 stays inside the array.
    for (size_t i = 0; i + 1 < std::size(rows); ++i) {
        const auto [bottom, top] = edges(rows[i]);
        const auto [nextBottom, nextTop] = edges(rows[i + 1]);
        EXPECT_LT(bottom, top) << rows[i];
        EXPECT_LT(nextBottom, nextTop) << rows[i + 1];
        // With y growing upwards, a row's bottom must lie strictly above the next row's top: 300
        // over 280 passes, 300 over 300 counts as touching.
        EXPECT_GT(bottom, nextTop) << rows[i] << " touches " << rows[i + 1] << " below it";
    }
}

TEST(MenusDemoProfileTest, PlayingForwardClearsTheLevelsBeforeAndStandsOnTheGivenOne) {
    PlayerModel player;
    // PlayForward works on the profile's own level list, so the list is filled in first.
    player.levelData = LevelHelper::GetListLevel();
    dev::MenusDemoController::PlayForward(player, 14);
    EXPECT_EQ(player.unlockLevel, 14);
    EXPECT_EQ(player.currentLevel, 14);
    EXPECT_TRUE(player.GetLevel(13)->unlock);
    // Only a minimum is asked for: a cleared level has at least one star, and the exact number is
    // left open.
    EXPECT_GE(player.GetLevel(13)->currentStar, 1);
    EXPECT_TRUE(player.GetLevel(14)->unlock);
    EXPECT_FALSE(player.GetLevel(15)->unlock);
}

}  // namespace
}  // namespace game
