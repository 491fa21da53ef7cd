// Moving around the garage: the navigation panel and its coin balance, the settings and back, the back key
// closing the top popup or asking whether to quit, and play leading on to the level.
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/garage/CarModify.h"
#include "game/garage/GarageController.h"
#include "game/ui/pupSelectLevel.h"
#include "tests/game/garage/GarageWorld.h"

namespace game::test {
namespace {

// Walks through the garage's panels by clicking buttons and pressing keys, and checks after each
// step which panel is shown. Panels replace one another: opening one hides the main panel, and
// closing it brings the main panel back, even when it was opened from the navigation panel. Clicks
// take effect without a frame, whereas keys and swipes need frames to be read, and choosing a
// level needs some for the scene change.
constexpr const char* kNavigation = "GarageCanvas/SelectCar";
constexpr const char* kCoins = "GarageCanvas/SelectCar/Panel/Coins/txtCoin";
constexpr const char* kQuit = "GarageCanvas/Quit";
constexpr const char* kLevels = "GarageCanvas/pupSelectLevel";

using NavigationTest = GarageWorld;

TEST_F(NavigationTest, TheMenuShowsTheBalanceEachTimeItOpensWithoutGrouping) {
    PlayerModel profile;
    profile.chooseLang = true;
    OpenGarage(profile);
    ASSERT_FALSE(Shown(kNavigation));
    Click("GarageCanvas/MainMenu/TopBar/btnMenu");
    EXPECT_TRUE(Shown(kNavigation));
    EXPECT_FALSE(Shown(kMenu)) << "the menu takes the main panel's place";
    EXPECT_EQ(TextAt(kCoins), "0");
    Click(std::string(kNavigation) + "/Panel/btnBack");
    EXPECT_TRUE(Shown(kMenu));
    // Changes the live profile while the panel is closed, so the new balance can appear only if
    // the panel reads it again on opening.
    Profile().currentGold = 12500;  // coins earned meanwhile
    Click("GarageCanvas/MainMenu/TopBar/btnMenu");
    EXPECT_EQ(TextAt(kCoins), "12500");
}

TEST_F(NavigationTest, SettingsOpenFromTheMainPanelAndTheMenuAndCloseBackToTheMainPanel) {
    OpenGarage();
    for (const char* opener : {"GarageCanvas/MainMenu/TopBar/btnSetting", "GarageCanvas/SelectCar/Panel/btnSettings"}) {
        SCOPED_TRACE(opener);
        // This opener sits inside the navigation panel, and Click fails on a hidden button, so
        // that panel is opened first.
        if (std::string(opener).find("SelectCar") != std::string::npos) Click("GarageCanvas/MainMenu/TopBar/btnMenu");
        Click(opener);
        EXPECT_TRUE(Shown("GarageCanvas/pupSetting"));
        EXPECT_FALSE(Shown(kMenu));
        Click("GarageCanvas/pupSetting/Panel/btnBack");
        EXPECT_FALSE(Shown("GarageCanvas/pupSetting"));
        EXPECT_TRUE(Shown(kMenu));
    }
}

TEST_F(NavigationTest, TheBackKeyClosesTheTopPopupAndWithNoneOpenAsksWhetherToQuit) {
    OpenGarage();
    Click("GarageCanvas/MainMenu/TopBar/btnSetting");
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("GarageCanvas/pupSetting"));
    EXPECT_TRUE(Shown(kMenu)) << "closed as its own back button closes it";
    Click("GarageCanvas/MainMenu/TopBar/btnMenu");
    // The second key code is the back key of Android devices; it has to act just as Escape does.
    PressKey(SDLK_AC_BACK);
    EXPECT_FALSE(Shown(kNavigation));
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_FALSE(Shown(kQuit));
    PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(Shown(kQuit)) << "nothing else open: the quit question";
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown(kQuit)) << "the key closes the question too";
    // Escape closed the question without answering it, so no quit may have been asked for yet.
    EXPECT_FALSE(engine::Device::QuitRequested());
    // Each answer closes the question or ends the game, so it is opened again before the next
    // button is tried.
    PressKey(SDLK_ESCAPE);
    Click(std::string(kQuit) + "/Panel/btnStay");
    EXPECT_FALSE(Shown(kQuit));
    PressKey(SDLK_ESCAPE);
    Click(std::string(kQuit) + "/Panel/btnQuit");
    EXPECT_TRUE(engine::Device::QuitRequested());
}

TEST_F(NavigationTest, PlayOpensTheLevelsAndAChosenLevelPlaysWithTheCurrentCar) {
    PlayerModel profile;
    profile.chooseLang = true;
    GameController::MergeLevels(profile);
    for (int level = 1; level <= 7; ++level) profile.UnlockLevel(level);
    // Starts on level 7 so that choosing level 5 makes a visible change to currentLevel.
    profile.currentLevel = 7;
    profile.unlockLevel = 7;
    OpenGarage(profile);
    // Next and previous bring the showroom back to car 1, so the stored car checked at the end
    // must still be 1.
    Click("GarageCanvas/MainMenu/btnNext");  // a car that is not owned does not become the car played
    Click("GarageCanvas/MainMenu/btnPrev");
    Click(std::string(kBar) + "btnPlay");
    EXPECT_TRUE(Shown(kLevels));
    EXPECT_FALSE(Shown(kMenu));
    Click(std::string(kLevels) + "/Panel/Page/Levels/Level5");
    // Gives the scene change 12 frames to happen; the profile is still reachable afterwards
    // through the bootstrap.
    Run(0.2);
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(Profile().currentLevel, 5) << "the level played";
    EXPECT_EQ(Stored()->currentCar, 1);
}

TEST_F(NavigationTest, WithTheLevelsOpenASwipeTurnsTheirPagesAndClosingThemGivesTheSwipeBackToTheCar) {
    PlayerModel profile;
    profile.chooseLang = true;
    GameController::MergeLevels(profile);
    OpenGarage(profile);
    Click(std::string(kBar) + "btnPlay");
    // Page mode comes half a second after opening, so 36 frames are run to get past it. A swipe
    // made earlier would not be a test of the pages.
    Run(0.6);
    ASSERT_TRUE(Garage().isSelectLevel) << "page mode half a second after the levels open";
    auto* levels = Object(kLevels).GetComponent<pupSelectLevel>();
    ASSERT_EQ(levels->currentTab, 0);
    Finger(SDL_FINGERDOWN, 0, {900, 300});
    Run(1.0 / 60.0);
    // Moves 10 pixels per frame, from 900 to 780, with one event in each frame so that it is read
    // as a drag and not as a single leap. Twelve moves must still turn one page, from tab 0 to tab
    // 1.
    for (int frame = 1; frame <= 12; ++frame) {  // a short drag to the left: the next page, once
        Finger(SDL_FINGERMOTION, 0, {900.0f - 10.0f * static_cast<float>(frame), 300});
        Run(1.0 / 60.0);
    }
    Finger(SDL_FINGERUP, 0, {780, 300});
    Run(1.0);
    EXPECT_EQ(levels->currentTab, 1);
    // The car's turning target has not moved, which shows that the swipe went to the pages alone.
    EXPECT_FLOAT_EQ(Garage().yPhaseTarget, 0.0f);
    Click(std::string(kLevels) + "/Panel/Close");
    EXPECT_FALSE(Garage().isSelectLevel);
    EXPECT_TRUE(Shown(kMenu));
}

TEST_F(NavigationTest, TheLevelsAndTheAboutPageOpenFromTheMenuAndLeadBackToTheMainPanel) {
    OpenGarage();
    for (const char* entry : {"btnLevels", "btnAbout"}) {
        SCOPED_TRACE(entry);
        // The two entries open different popups, but both replace the navigation panel and both
        // close to the main panel.
        const std::string popup = std::string(entry) == "btnLevels" ? kLevels : "GarageCanvas/pupAbout";
        Click("GarageCanvas/MainMenu/TopBar/btnMenu");
        Click(std::string(kNavigation) + "/Panel/" + entry);
        EXPECT_TRUE(Shown(popup));
        EXPECT_FALSE(Shown(kNavigation));
        PressKey(SDLK_ESCAPE);
        EXPECT_FALSE(Shown(popup));
        EXPECT_TRUE(Shown(kMenu));
    }
}

TEST_F(NavigationTest, APanelThatLeadsToNothingInTheSceneStaysRatherThanLeaveAnEmptyScreen) {
    OpenGarage();
    // Empties the panel's reference to the level popup, so play has nowhere to lead. The main
    // panel must then stay up and log the reason, since hiding it would leave nothing to click.
    Panel().SelectLevel = {};
    engine::LogCapture log;
    Click(std::string(kBar) + "btnPlay");
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_TRUE(log.Contains("[MainMenu] the panel it leads to is not in this scene")) << log.Text();
}

}  // namespace
}  // namespace game::test
