// The accessibility choices in the real level scene: switched on the settings popup's accessibility tab inside
// a level they take effect there at once (larger text with every shown text still in its box), and a new run on
// the same store starts with them (larger text, no vibration, no opening sweep).
#include <string>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/core/GameController.h"
#include "game/level/LevelController.h"
#include "sdk/localization/Localization.h"
#include "tests/game/core/AccessibilityStore.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/sdk/localization/ShownTexts.h"

namespace game::test {
namespace {

constexpr const char* kPanel = "Setting/Panel/Content/Accessibility";
constexpr const char* kLevelLabel = "IngameCanvas/Hud/LevelLabel/Text";

class AccessibilityInLevelTest : public LevelWorld {
protected:
    void OpenAccessibilityTab() {
        Click("IngameCanvas/Hud/Buttons/SettingsButton");
        Run(0.1);
        Click("Setting/Panel/Tabs/TabAccessibility");
        Run(0.1);
        ASSERT_TRUE(Shown(kPanel));
    }
    void Toggle(const std::string& row, const std::string& button) { Click(std::string(kPanel) + "/" + row + "/" + button); }
    bool ShownOn(const std::string& row, const std::string& button) {
        return Shown(std::string(kPanel) + "/" + row + "/" + button + "/On");
    }
    int FontSizeAt(const std::string& path) {
        return engine.GetSceneManager().GetActiveScene()->Find(path)->GetComponent<engine::Text>()->GetLayout().fontSize;
    }
    int ExpectShownTextsFit(const std::string& moment) {
        return sdk::test::ExpectShownTextsFit(*engine.GetSceneManager().GetActiveScene(), moment);
    }
    // A new run: the bootstrap of this one goes, the store is reopened, and the next scene's bootstrap starts
    // the run as the game does.
    void NewRun() {
        engine::GameObject::Destroy(&GameController::Instance()->GetGameObject());
        engine.RunFrames(1);
        ASSERT_EQ(GameController::Instance(), nullptr);
        engine::KeyValueStore::ResetDefault();
    }

    sdk::test::ScopedLanguage defaultLanguage;
    AccessibilityStore store;
};

TEST_F(AccessibilityInLevelTest, LargerTextGrowsTheLevelsTextsAtOnceAndEveryShownTextStillFitsInEachLanguage) {
    for (const char* language : {"English", "French", "Japanese", "Spanish"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage(language));
        OpenLevel(1);
        Level().StartLevel();
        Run(0.1);
        const int before = FontSizeAt(kLevelLabel);
        OpenAccessibilityTab();
        const bool wasOn = ShownOn("LargeText", "btnLargeText");
        if (!wasOn) Toggle("LargeText", "btnLargeText");
        Run(0.1);
        EXPECT_TRUE(ShownOn("LargeText", "btnLargeText"));
        EXPECT_TRUE(AccessibilityPreferences::Current().largeText);
        ExpectShownTextsFit("accessibility tab");
        Click("Setting/Panel/btnBack");
        Run(0.1);
        ASSERT_TRUE(Shown("IngameCanvas"));
        if (!wasOn) {
            EXPECT_GT(FontSizeAt(kLevelLabel), before) << "the open level's texts grew at once";
        }
        EXPECT_GE(ExpectShownTextsFit("driving"), 5);
        Click("IngameCanvas/Hud/Buttons/PauseButton");
        Run(0.1);
        ExpectShownTextsFit("paused");
        Click("Popups/Pause/Panel/Buttons/Resume");
        Level().FailLevel();
        Run(2.6);
        ASSERT_TRUE(Shown("Popups/Fail"));
        ExpectShownTextsFit("failed");
    }
}

TEST_F(AccessibilityInLevelTest, ChoicesMadeInALevelHoldTheNextRunOnTheSameStore) {
    OpenLevel(2);
    Run(6.0);  // the opening sweep
    ASSERT_TRUE(Shown("IngameCanvas"));
    const int normal = FontSizeAt(kLevelLabel);
    OpenAccessibilityTab();
    Toggle("LargeText", "btnLargeText");
    Toggle("Haptics", "btnHaptics");
    Toggle("ReduceMotion", "btnReduceMotion");
    Run(0.1);
    EXPECT_TRUE(ShownOn("LargeText", "btnLargeText"));
    EXPECT_FALSE(ShownOn("Haptics", "btnHaptics"));
    EXPECT_TRUE(ShownOn("ReduceMotion", "btnReduceMotion"));
    EXPECT_FALSE(engine::Device::VibrationEnabled()) << "at once";

    NewRun();
    engine::Text::SetSizeScale(1.0f);  // what a fresh process starts with
    engine::Device::SetVibrationEnabled(true);
    OpenLevel(2);
    Run(0.2);
    EXPECT_TRUE(Shown("IngameCanvas")) << "no opening sweep to wait for";
    EXPECT_GT(FontSizeAt(kLevelLabel), normal);
    EXPECT_FALSE(engine::Device::VibrationEnabled());
    OpenAccessibilityTab();
    EXPECT_TRUE(ShownOn("LargeText", "btnLargeText"));
    EXPECT_FALSE(ShownOn("Haptics", "btnHaptics"));
    EXPECT_TRUE(ShownOn("ReduceMotion", "btnReduceMotion"));
}

}  // namespace
}  // namespace game::test
