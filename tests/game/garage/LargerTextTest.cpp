// Larger text switched on in the garage's settings: the garage's texts grow at once and every shown text still
// fits its box, in each language.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/core/PlayerModel.h"
#include "sdk/localization/Localization.h"
#include "tests/game/core/AccessibilityStore.h"
#include "tests/game/garage/GarageWorld.h"
#include "tests/sdk/localization/ShownTexts.h"

namespace game::test {
namespace {

// Goes through four languages, opening the garage afresh for each, and switches large text on
// through the settings popup as a player would. The title's laid-out font size is compared before
// and after the switch, then the shown texts are checked against their boxes in the popup and
// again in the main panel.
class LargerTextTest : public GarageWorld {
protected:
    int FontSizeAt(const std::string& path) const { return Object(path).GetComponent<engine::Text>()->GetLayout().fontSize; }
    int ExpectShownTextsFit(const std::string& moment) {
        return sdk::test::ExpectShownTextsFit(*engine.GetSceneManager().GetActiveScene(), moment);
    }
    sdk::test::ScopedLanguage defaultLanguage;
    AccessibilityStore store;
};

TEST_F(LargerTextTest, TheGaragesTextsGrowAtOnceAndStillFitInEachLanguage) {
    constexpr const char* kSettings = "GarageCanvas/pupSetting";
    for (const char* language : {"English", "French", "Japanese", "Spanish"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage(language));
        // The previous language's pass leaves large text on. Without this reset `before` would
        // already be the larger size and the growth check would fail.
        AccessibilityPreferences::SetLargeText(false);
        PlayerModel profile;
        profile.chooseLang = true;
        OpenGarage(profile);
        Run(0.1);
        const std::string title = std::string(kSettings) + "/Panel/Title";
        Click("GarageCanvas/MainMenu/TopBar/btnSetting");
        Run(0.1);
        // Taken with the popup open and the language set, so the setting is all that differs when
        // the size is read again.
        const int before = FontSizeAt(title);
        Click(std::string(kSettings) + "/Panel/Tabs/TabAccessibility");
        Click(std::string(kSettings) + "/Panel/Content/Accessibility/LargeText/btnLargeText");
        Run(0.1);
        EXPECT_TRUE(Shown(std::string(kSettings) + "/Panel/Content/Accessibility/LargeText/btnLargeText/On"));
        EXPECT_GT(FontSizeAt(title), before) << "at once, in the open popup";
        ExpectShownTextsFit("settings");
        Click(std::string(kSettings) + "/Panel/btnBack");
        Run(0.1);
        // The minimum of 3 keeps the check from passing on a panel that shows no text at all.
        EXPECT_GE(ExpectShownTextsFit("main panel"), 3);
    }
}

}  // namespace
}  // namespace game::test
