// Opening the game's outside links.
#include "game/ui/Links.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/LocalConfig.h"

namespace game {

namespace {

// Hands the game's outside links to the device, checking first what is put together or picked by
// number. OpenStorePage goes through StorePage, which joins the link and the application
// identifier only after IsPackageName accepts the identifier. An empty page string means that
// refusal, already logged, so the caller just returns false.
bool IsPackageName(const std::string& identifier) {
    // The empty check is needed because all_of is true for an empty range. The character is taken
    // as unsigned because isalnum is undefined for negative values.
    return !identifier.empty() && std::all_of(identifier.begin(), identifier.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_';
    });
}

}  // namespace

bool Links::OpenPrivacy() { return engine::Device::OpenURL(LocalConfig::privacy()); }

bool Links::OpenDeveloperPage() { return engine::Device::OpenURL(LocalConfig::STORE_ANDROID()); }

bool Links::OpenStorePage() {
    const std::string page = StorePage();
    return !page.empty() && engine::Device::OpenURL(page);
}

bool Links::OpenCrossPromotion(int position) {
    const std::vector<std::string> links = LocalConfig::adsAndroid();
    // The size is cast to int so the comparison stays signed. A list of three accepts 0 to 2.
    if (position < 0 || position >= static_cast<int>(links.size())) {
        engine::Log::Error("[Links] no cross-promotion link at position " + std::to_string(position) + " (the list has " +
                           std::to_string(links.size()) + ")");
        return false;
    }
    return engine::Device::OpenURL(links[static_cast<size_t>(position)]);
}

std::string Links::StorePage() {
    // Appended to a link, anything beyond a package name's characters could change where the link leads.
    const std::string identifier = LocalConfig::APPID_ANDROID();
    if (!IsPackageName(identifier)) {
        engine::Log::Error("[Links] the application identifier is not a package name; the store page is not opened");
        return {};
    }
    return engine::Settings::GetString("links.appDetails") + identifier;
}

}  // namespace game
