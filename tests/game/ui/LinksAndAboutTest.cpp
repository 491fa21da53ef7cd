// The outside links (settings, opened through the device's link opener, recorded here instead of opened) and
// the about popup that offers two of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "game/ui/Links.h"
#include "game/ui/UiComponents.h"
#include "game/ui/pupAbout.h"
#include "tests/game/audio/AudioWorld.h"

namespace game {
namespace {

// Calls the Links functions and presses the about popup's buttons, then compares the addresses
// that reached the device. The fixture switches the device to recording and loads the test
// settings, which supply the addresses and the package name. Opened returns the part of the
// recorded list added after SetUp, so earlier entries don't count. Tests change single settings
// with Override to provoke a refusal or another address.
class LinksTest : public test::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        engine::RenderModule::Register();
        UiComponents::Register();
        engine::Device::SetRecordLinks(true);
        ASSERT_TRUE(engine::Settings::Load(std::string(VELMORA_TEST_DATA_DIR) + "/Settings.json"));
        before = engine::Device::OpenedLinks().size();
    }
    void TearDown() override {
        // Recording and settings are static state, so both are undone here, before the base
        // fixture takes its world down.
        engine::Device::SetRecordLinks(false);
        engine::Settings::Clear();
        AudioWorld::TearDown();
    }
    // The links opened since the test began.
    std::vector<std::string> Opened() const {
        const auto& all = engine::Device::OpenedLinks();
        // The start offset is cast because iterator arithmetic takes a signed difference, while
        // before is a size_t.
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    size_t before = 0;
};

TEST_F(LinksTest, EachLinkComesFromItsSetting) {
    EXPECT_TRUE(Links::OpenPrivacy());
    EXPECT_TRUE(Links::OpenDeveloperPage());
    EXPECT_TRUE(Links::OpenStorePage());
    // Positions count from zero: 1 picks the second entry of the list, the truck game.
    EXPECT_TRUE(Links::OpenCrossPromotion(1));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://velmora.example/privacy",
                                                  "https://play.google.com/store/apps/developer?id=Velmora+Studio",
                                                  "https://play.google.com/store/apps/details?id=com.velmora.parking",
                                                  "https://play.google.com/store/apps/details?id=com.velmora.truck"}));
    engine::Settings::Override("links.appDetails", "market://details?id=");
    EXPECT_TRUE(Links::OpenStorePage()) << "store links are accepted";
    EXPECT_EQ(Opened().back(), "market://details?id=com.velmora.parking");
}

TEST_F(LinksTest, LinksThatAreNotWebOrStoreAddressesAreRefusedWithOneLine) {
    struct Case {
        const char* key;
        const char* value;
        // A plain function pointer is enough because the Links functions are static; it lets one
        // loop drive different links.
        bool (*open)();
        const char* line;
    };
    const Case cases[] = {
        {"links.privacy", "file:///etc/passwd", &Links::OpenPrivacy, "not a web or store address"},
        {"links.storeAndroid", "", &Links::OpenDeveloperPage, "not a web or store address"},
        {"links.appDetails", "javascript:alert(1)//", &Links::OpenStorePage, "not a web or store address"},
        // Whatever is appended to a link must not change where it leads.
        {"applicationIdentifier", "com.velmora.parking&referrer=x", &Links::OpenStorePage, "not a package name"},
    };
    for (const Case& c : cases) {
        engine::Settings::Override(c.key, c.value);
        engine::LogCapture log;
        EXPECT_FALSE(c.open()) << c.key;
        // Counting line breaks checks that a refusal writes exactly one line, whatever its
        // wording; the next check looks at the wording.
        EXPECT_EQ(log.Count("\n"), 1) << c.key << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.line)) << c.key << ": " << log.Text();
        // Clearing and reloading removes this row's override. Otherwise a bad value, such as the
        // one for links.appDetails, could be what makes a later row fail.
        engine::Settings::Clear();
        ASSERT_TRUE(engine::Settings::Load(std::string(VELMORA_TEST_DATA_DIR) + "/Settings.json"));
    }
    // Checked after the loop, so it covers the refused links of all the rows together.
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinksTest, ACrossPromotionPositionOutsideTheListIsRefused) {
    engine::Settings::Override("links.adsAndroid", R"(["https://play.google.com/store/apps/details?id=com.velmora.drift"])");
    // The list holds one link, so 1 is the first position past its end and -1 lies before its
    // start.
    for (int position : {1, -1}) {
        engine::LogCapture log;
        EXPECT_FALSE(Links::OpenCrossPromotion(position));
        EXPECT_TRUE(log.Contains("no cross-promotion link at position " + std::to_string(position))) << log.Text();
    }
    EXPECT_TRUE(Links::OpenCrossPromotion(0));
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(LinksTest, TheAboutPopupOpensThePrivacyPolicyAndTheDevelopersPageAndClosesToTheMenu) {
    engine::GameObject* object = engine::Resources::Instantiate("UI/Popups/pupAbout");
    ASSERT_NE(object, nullptr);
    auto& about = *object->GetComponent<pupAbout>();
    engine::GameObject* menu = engine->GetSceneManager().GetActiveScene()->CreateGameObject("MainMenu");
    // The menu starts hidden, so finding it active at the end shows that closing the popup brought
    // it up.
    menu->SetActive(false);
    about.MainMenu = menu;
    // Paths are relative to the popup, and the button is pressed directly, with no pointer input
    // involved.
    auto press = [&](const char* path) { about.GetTransform().Find(path)->GetGameObject().GetComponent<engine::Button>()->Press(); };
    press("Panel/Privacy");
    press("Panel/MoreGames");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://velmora.example/privacy",
                                                  "https://play.google.com/store/apps/developer?id=Velmora+Studio"}));
    press("Panel/Close");
    EXPECT_FALSE(about.IsShown());
    EXPECT_TRUE(menu->IsActiveSelf());
}

TEST_F(LinksTest, TheAboutPopupWithoutItsMenuSaysSoOnceAndStillCloses) {
    engine::GameObject* object = engine::Resources::Instantiate("UI/Popups/pupAbout");
    ASSERT_NE(object, nullptr);
    auto& about = *object->GetComponent<pupAbout>();
    // MainMenu is left unset on purpose. The capture starts after the prefab is built, so the
    // count covers only what OnClose logs.
    engine::LogCapture log;
    about.OnClose();
    EXPECT_EQ(log.Count("MainMenu is not set"), 1);
    EXPECT_FALSE(about.IsShown());
}

}  // namespace
}  // namespace game
