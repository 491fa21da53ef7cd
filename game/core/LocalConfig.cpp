// The constants that come from settings, and the popup registry's lookup.
#include "game/core/LocalConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/Settings.h"

namespace game {
namespace {

// A list setting arrives as the JSON text of its array; anything else gives no links.
std::vector<std::string> LinkList(const std::string& key) {
    std::vector<std::string> links;
    const nlohmann::json list = nlohmann::json::parse(engine::Settings::GetString(key), nullptr, false);
    if (!list.is_array()) return links;
    for (const auto& link : list) {
        if (link.is_string()) links.push_back(link.get<std::string>());
    }
    return links;
}

}  // namespace

std::string LocalConfig::privacy() {
    return engine::Settings::GetString("links.privacy");
}
std::string LocalConfig::STORE_ANDROID() {
    return engine::Settings::GetString("links.storeAndroid");
}
std::string LocalConfig::STORE_IOS() {
    return engine::Settings::GetString("links.storeIos");
}
std::vector<std::string> LocalConfig::adsAndroid() {
    return LinkList("links.adsAndroid");
}
std::vector<std::string> LocalConfig::adsIos() {
    return LinkList("links.adsIos");
}
std::string LocalConfig::APPID_IOS() {
    return engine::Settings::GetString("links.appIdIos");
}
std::string LocalConfig::APPID_ANDROID() {
    return engine::Device::ApplicationIdentifier();
}

std::string LocalConfig::GetPopup(popup key) {
    for (const auto& [entry, name] : lstPopup) {
        if (entry == key) return name;
    }
    return {};
}

}  // namespace game
