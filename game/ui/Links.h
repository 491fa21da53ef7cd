// The game's outside links, all settings ("links.*" in data/Settings.json, overridable as settings are), opened
// in the device's browser or store through engine::Device::OpenURL, never through a shell. A link that is not a
// web or store address is refused there with one log line.
#pragma once

#include <string>

namespace game {

class Links {
public:
    // LocalConfig::privacy.
    static bool OpenPrivacy();
    // The maker's developer page on the Android store, on every platform (LocalConfig::STORE_ANDROID).
    static bool OpenDeveloperPage();
    // The game's own page in the Android store: StorePage().
    static bool OpenStorePage();
    // Entry `position` of the Android cross-promotion list (LocalConfig::adsAndroid), on every platform; a
    // position outside the list is refused with one log line.
    static bool OpenCrossPromotion(int position);

    // The store's app-details link ("links.appDetails") followed by the application identifier; "" (with one
    // log line) when the identifier holds anything but the letters, digits, '.' and '_' of a package name.
    [[nodiscard]] static std::string StorePage();
};

}  // namespace game
