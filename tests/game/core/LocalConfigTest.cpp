// The fixed constants: scene names, the popup registry, and the links that come from the settings file.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/core/LocalConfig.h"

namespace game {
namespace {

// Checks constants held in LocalConfig and links it takes from engine::Settings. The settings are
// process-wide, so the second test clears them when done.
TEST(LocalConfig, SceneNamesAndThePopupRegistry) {
    EXPECT_EQ(LocalConfig::sceneName[0], "SplashScene");
    EXPECT_EQ(LocalConfig::sceneName[1], "GarageScene");
    EXPECT_EQ(LocalConfig::sceneName[2], "MainScene");
    EXPECT_EQ(LocalConfig::GetPopup(popup::Loading), "Loading");
    EXPECT_EQ(LocalConfig::GetPopup(popup::IAP), "IAP");
    EXPECT_EQ(LocalConfig::GetPopup(popup::Shop), "") << "no entry: empty";
    EXPECT_EQ(LocalConfig::numberLevel[3], 13);
}

// The accessors look the value up at each call: the same privacy() call returns the file's link,
// then the overriding one.
TEST(LocalConfig, LinksComeFromTheSettingsFile) {
    ASSERT_TRUE(engine::Settings::Load(std::string(VELMORA_TEST_DATA_DIR) + "/Settings.json"));
    EXPECT_EQ(LocalConfig::privacy(), "https://velmora.example/privacy");
    const auto siblings = LocalConfig::adsAndroid();
    ASSERT_EQ(siblings.size(), 2u);
    EXPECT_EQ(siblings[1], "https://play.google.com/store/apps/details?id=com.velmora.truck");
    EXPECT_EQ(LocalConfig::APPID_ANDROID(), "com.velmora.parking");
    engine::Settings::Override("links.privacy", "https://elsewhere.example/p");
    EXPECT_EQ(LocalConfig::privacy(), "https://elsewhere.example/p");
    // Drops the loaded file along with the override, so adsIos() has nothing left to read and
    // later tests start without these settings.
    engine::Settings::Clear();
    EXPECT_TRUE(LocalConfig::adsIos().empty());
}

}  // namespace
}  // namespace game
