// The language popup, as its prefab is built: one tap ticks one row, saving marks and stores the profile,
// switches the game's texts (when the package has the language), shows the garage menu and closes; the banner
// shows while it is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Link.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/AdsLink.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/ui/PupSelectLanguage.h"
#include "game/ui/UiComponents.h"
#include "sdk/localization/Localization.h"
#include "sdk/localization/LocalizedText.h"
#include "tests/game/audio/AudioWorld.h"
#include "tests/sdk/localization/ShownTexts.h"

namespace game {
namespace {

// Drives the language popup's real prefab by pressing its buttons, then checks the ticks, the
// localization package, the stored profile and the menu behind it. AddPopup builds the popup with
// a hidden menu, while AddGame supplies the profile that confirming marks and saves; tests that
// skip AddGame cover the misuse path. FakeBanner counts show and hide calls and reaches the popup
// through the static AdsLink. A tap changes only the popup's own choice, and the game's language
// changes on Confirm.
class FakeBanner : public engine::Component, public AdsLink {
public:
    int shown = 0, hidden = 0;
    void InitGoogleAds() override {}
    bool OpenAdsReady() override { return false; }
    void ShowStartGameAds() override {}
    void ShowAdmodBanner() override { ++shown; }
    void HideAdmodBanner() override { ++hidden; }
};

// The order matters: an index here is the row number the popup reports and OnSelectLanguage takes.
// The same names serve as object names in the prefab and as language names in the localization
// package, so the three must stay in step.
constexpr const char* kRows[] = {"English", "French", "Japanese", "Spanish"};

class LanguagePopupTest : public test::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        engine::RenderModule::Register();  // the popup's pictures
        UiComponents::Register();
    }
    void TearDown() override {
        // The link is static and would otherwise keep pointing at this test's banner, so it is
        // withdrawn before the base fixture takes its world down.
        engine::Link<AdsLink>::Provide(nullptr, nullptr);
        AudioWorld::TearDown();
    }

    engine::Scene& Scene() const { return *engine->GetSceneManager().GetActiveScene(); }
    // The popup's prefab, open, its rows wired (after its first frame), with a hidden garage menu as MainMenu.
    PupSelectLanguage& AddPopup() {
        engine::GameObject* menu = Scene().CreateGameObject("MainMenu");
        menu->SetActive(false);
        engine::GameObject* object = engine::Resources::Instantiate("UI/Popups/PupSelectLanguage");
        // Throws because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns a reference.
        if (!object) throw std::runtime_error("the language popup prefab did not load");
        auto* popup = object->GetComponent<PupSelectLanguage>();
        // Set before the first frame runs, so the popup has its menu from the start.
        popup->MainMenu = menu;
        engine->RunFrames(1);
        return *popup;
    }
    // Call this before AddPopup if the popup's opening is to be counted.
    FakeBanner& AddBanner() {
        auto* banner = engine->GetSceneManager().GetPersistentScene().CreateGameObject("Ads")->AddComponent<FakeBanner>();
        engine::Link<AdsLink>::Provide(banner, banner);
        return *banner;
    }
    static void Tap(const PupSelectLanguage& popup, const std::string& path) {
        engine::Transform* part = popup.GetTransform().Find(path);
        // A failed ASSERT leaves only this function: the test is marked as failed, but its body
        // carries on after the tap.
        ASSERT_NE(part, nullptr) << path;
        auto* button = part->GetGameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    static void TapRow(const PupSelectLanguage& popup, int row) { Tap(popup, std::string("Panel/Languages/") + kRows[row]); }
    static void Confirm(const PupSelectLanguage& popup) { Tap(popup, "Panel/Confirm"); }
    // "1" for each row whose tick shows tickOn, "0" for tickOff, "?" for anything else.
    static std::string Ticks(const PupSelectLanguage& popup) {
        std::string ticks;
        for (const char* row : kRows) {
            // The tick is taken as the row's third child, so reordering a row's children in the
            // prefab breaks this helper.
            const engine::Transform* tick = popup.GetTransform().Find(std::string("Panel/Languages/") + row)->GetChild(2);
            const auto& sprite = tick->GetGameObject().GetComponent<engine::UiImage>()->sprite;
            // Compared with the popup's own two pictures, so new artwork needs no change here.
            // With only Japanese ticked the result is "0010".
            ticks += sprite == popup.tickOn ? '1' : (sprite == popup.tickOff ? '0' : '?');
        }
        return ticks;
    }
    static std::string TitleText(const PupSelectLanguage& popup) {
        return popup.GetTransform().Find("Panel/Title")->GetGameObject().GetComponent<engine::Text>()->text;
    }
    bool MenuShown() const { return Scene().Find("MainMenu")->IsActiveSelf(); }
};

TEST_F(LanguagePopupTest, SavingWithoutATapChoosesEnglish) {
    PlayerModel& profile = AddGame();
    // Cleared first, so that finding it true later can only come from confirming.
    profile.chooseLang = false;
    ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage("French"));  // not read back when it opens
    PupSelectLanguage& popup = AddPopup();
    EXPECT_EQ(popup.CurrentLanguage(), 0);
    EXPECT_EQ(Ticks(popup), "1000");

    Confirm(popup);
    // French was active before the popup opened, so English here comes from the untouched row 0
    // being confirmed.
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "English");
    EXPECT_TRUE(profile.chooseLang);
    const auto stored = StoredProfile();
    // Stops the test if nothing was stored, because the next check looks inside the result.
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->chooseLang) << "saved at once";
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(LanguagePopupTest, TappingJapaneseTicksItAloneAndSavingSwitchesTheGame) {
    PlayerModel& profile = AddGame();
    // A label elsewhere in the scene, following the language.
    engine::GameObject* label = Scene().CreateGameObject("Label");
    // The label is inactive while it is put together, so LocalizedText has its key by the time it
    // first becomes active.
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<sdk::LocalizedText>()->key = "level.paused";
    label->SetActive(true);
    PupSelectLanguage& popup = AddPopup();

    // Two taps in a row show that the second one clears the first tick: "0100" becomes "0010".
    TapRow(popup, 1);
    EXPECT_EQ(Ticks(popup), "0100");
    TapRow(popup, 2);
    EXPECT_EQ(Ticks(popup), "0010");
    EXPECT_EQ(popup.CurrentLanguage(), 2);
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "English") << "a tap alone switches nothing";
    EXPECT_EQ(text->text, "Paused");

    Confirm(popup);
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "Japanese");
    // No frame runs between confirming and this check, so the label has to follow the change of
    // language at once.
    EXPECT_EQ(text->text, "一時停止");
    EXPECT_EQ(TitleText(popup), sdk::Localization::Instance().Text("language.title"));
    EXPECT_TRUE(profile.chooseLang);
    EXPECT_TRUE(StoredProfile()->chooseLang);
    // Kept for the next start (the bootstrap asked the package to keep it).
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(sdk::Localization::StoreKey), "Japanese");
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(LanguagePopupTest, ALanguageThePackageLacksStillMarksSavesAndCloses) {
    PlayerModel& profile = AddGame();
    // The game's tables with Japanese switched off.
    const std::filesystem::path tables = folder / "Localization";
    std::filesystem::create_directories(tables);
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "Localization")) {
        std::filesystem::copy_file(file.path(), tables / file.path().filename());
    }
    // Opening the stream empties the copied file, so this text replaces the list. The temporary
    // stream closes with the statement, before Load reads the folder.
    std::ofstream(tables / "Languages.json") << R"({"languages": [{"name": "English", "code": "en"},
        {"name": "French", "code": "fr"}, {"name": "Japanese", "code": "ja", "enabled": false},
        {"name": "Spanish", "code": "es"}]})";
    ASSERT_TRUE(sdk::Localization::Instance().Load(tables).Ok());
    // Starting from Spanish rather than the default makes a silent fall back to English visible
    // below.
    ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage("Spanish"));
    PupSelectLanguage& popup = AddPopup();

    TapRow(popup, 2);
    Confirm(popup);
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "Spanish");
    EXPECT_TRUE(profile.chooseLang);
    EXPECT_TRUE(StoredProfile()->chooseLang);
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(LanguagePopupTest, TheBannerShowsWhileThePopupIsOpen) {
    AddGame();
    FakeBanner& banner = AddBanner();
    PupSelectLanguage& popup = AddPopup();
    EXPECT_EQ(banner.shown, 1);
    EXPECT_EQ(banner.hidden, 0);
    Confirm(popup);
    EXPECT_EQ(banner.hidden, 1);
    // Opening and closing it directly, without a tap, must reach the banner as well and takes both
    // counts from 1 to 2.
    popup.Show();
    popup.Hide();
    EXPECT_EQ(banner.shown, 2);
    EXPECT_EQ(banner.hidden, 2);
}

TEST_F(LanguagePopupTest, WithoutTheBootstrapSavingIsAMisuseYetThePopupStillCloses) {
    // AddGame is left out, so there is no profile for Confirm to mark or save.
    PupSelectLanguage& popup = AddPopup();
    TapRow(popup, 3);
    engine::AssertCapture asserts;
    Confirm(popup);
    EXPECT_EQ(asserts.Count(), 1);
    EXPECT_TRUE(asserts.Contains("needs the bootstrap's profile"));
    // The missing profile stops only the marking and saving: the language still switches to row 3,
    // Spanish.
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "Spanish");
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(LanguagePopupTest, ARowBeyondTheListIsAMisuseAndChangesNothing) {
    PupSelectLanguage& popup = AddPopup();
    // Picks a row other than the default, so an unchanged choice can be told from a reset to row
    // 0.
    TapRow(popup, 3);
    engine::AssertCapture asserts;
    // With four rows, 4 is the first index past the end and -1 the first before the start; each
    // raises one assert.
    popup.OnSelectLanguage(4);
    popup.OnSelectLanguage(-1);
    EXPECT_EQ(asserts.Count(), 2);
    EXPECT_EQ(popup.CurrentLanguage(), 3);
    EXPECT_EQ(Ticks(popup), "0001");
}

TEST_F(LanguagePopupTest, ItsTextsFitInEveryLanguage) {
    AddGame();
    PupSelectLanguage& popup = AddPopup();
    engine::Device::SetScreen(1280, 720, 96.0f);
    for (const char* language : kRows) {
        ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage(language));
        // Gives the popup a frame in the new language before its texts are measured.
        engine->RunFrames(1);
        // Expecting the same fixed number in each language keeps the check from passing when some
        // texts are missing.
        EXPECT_EQ(sdk::test::ExpectShownTextsFit(Scene(), "the language popup"), 10);
    }
    // The loop ends on Spanish, the last of kRows, so the title must now be the Spanish one.
    EXPECT_EQ(TitleText(popup), "Elige tu idioma");
}

}  // namespace
}  // namespace game
