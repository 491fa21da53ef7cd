// MainScene in each language: every text the player sees on the way through a level is the table's text in that
// language, has all its glyphs (Japanese from the CJK face) and fits its box.
#include <string>

#include "engine/core/SceneManager.h"
#include "game/level/LevelController.h"
#include "sdk/localization/Localization.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/sdk/localization/ShownTexts.h"

namespace game::test {
namespace {

class LevelTextsTest : public LevelWorld {
protected:
    sdk::test::ScopedLanguage defaultLanguage;

    int ExpectShownTextsFit(const std::string& moment) {
        return sdk::test::ExpectShownTextsFit(*engine.GetSceneManager().GetActiveScene(), moment);
    }
};

TEST_F(LevelTextsTest, EveryShownTextIsInTheLanguageAndFitsItsBox) {
    for (const char* language : {"English", "French", "Japanese", "Spanish"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage(language));

        // Level 1 shows the driving guide; then its pause, settings and fail popups.
        OpenLevel(1);
        Level().StartLevel();
        Run(0.1);
        ASSERT_TRUE(Shown("IngameCanvas/DrivingControls/Guide"));
        EXPECT_GE(ExpectShownTextsFit("driving"), 5);
        EXPECT_EQ(TextAt("IngameCanvas/Hud/LevelLabel/Text"), sdk::Localization::Instance().Format("level.number", {"1"}));
        Click("IngameCanvas/Hud/Buttons/PauseButton");
        Run(0.1);
        ASSERT_TRUE(Shown("Popups/Pause"));
        ExpectShownTextsFit("paused");
        Click("Popups/Pause/Panel/Buttons/Resume");
        Click("IngameCanvas/Hud/Buttons/SettingsButton");
        Run(0.1);
        ASSERT_TRUE(Shown("Setting"));
        ExpectShownTextsFit("settings");
        Level().FailLevel();
        Run(2.6);
        ASSERT_TRUE(Shown("Popups/Fail"));
        ExpectShownTextsFit("failed");

        // A first completion of level 3 shows the driver licence panel.
        OpenLevel(3);
        Level().StartLevel();
        Level().CompleteLevel();
        Run(3.6);
        ASSERT_TRUE(Shown("Popups/Complete/Panel/DriverLicense"));
        ExpectShownTextsFit("licence");
        EXPECT_EQ(TextAt("Popups/Complete/Panel/DriverLicense/License"),
                  sdk::Localization::Instance().Format("level.driverLicense", {"A"}));
    }
}

}  // namespace
}  // namespace game::test
