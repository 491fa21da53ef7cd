// MainScene in each language: every text the player sees on the way through a level is the table's text in that
// language, has all its glyphs (Japanese from the CJK face) and fits its box.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelController.h"
#include "sdk/localization/Localization.h"
#include "sdk/localization/LocalizedText.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) {
        path = at->GetGameObject().name + "/" + path;
    }
    return path;
}

class LevelTextsTest : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        sdk::Localization::Instance().Reset();
    }
    void TearDown() override {
        sdk::Localization::Instance().Reset();
        LevelWorld::TearDown();
    }

    // Checks every text shown now; `moment` names the step in failures. Returns how many were checked.
    int ExpectShownTextsFit(const std::string& moment) {
        SCOPED_TRACE(moment);
        const sdk::Localization& package = sdk::Localization::Instance();
        int checked = 0;
        for (engine::Text* text : engine.GetSceneManager().GetActiveScene()->FindObjectsOfType<engine::Text>()) {
            const std::string where = PathOf(text->GetGameObject()) + " \"" + text->text + "\"";
            const engine::TextLayout& layout = text->GetLayout();
            EXPECT_EQ(layout.missingGlyphs, 0) << where;
            EXPECT_TRUE(layout.Fits(text->GetRectTransform()->GetSize()))
                << where << " at size " << layout.fontSize << " needs " << layout.GetExtent().x << " x "
                << layout.GetExtent().y << " in " << text->GetRectTransform()->GetSize().x << " x "
                << text->GetRectTransform()->GetSize().y;
            if (const auto* localized = text->GetGameObject().GetComponent<sdk::LocalizedText>()) {
                EXPECT_EQ(text->text, package.Text(localized->key)) << where;
            }
            ++checked;
        }
        return checked;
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
