// The game's fixed constants: scene names, per-mode level counts, the rate-offer level, links, a popup registry.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/core/popup.h"

namespace game {

class LocalConfig {
public:
    static inline const std::string VERSION = "1.0.0a";
    static constexpr int levelRate = 5;
    static constexpr int bonusRate = 5000;
    static constexpr std::array<int, 5> numberLevel = {20, 20, 10, 13, 20};
    static inline const std::string troasName = "ZE07_TroasCache";
    // Index 0 is the start-up scene, 1 the garage, 2 the level.
    static inline const std::array<std::string, 3> sceneName = {"SplashScene", "GarageScene", "MainScene"};
    // Where a new player's first level starts: trying the wheel and the buttons on a short straight.
    static inline const std::string controlChooserScene = "ControlChooser";
    static inline const std::vector<std::pair<popup, std::string>> lstPopup = {
        {popup::Loading, "Loading"}, {popup::Claim, "Claim"}, {popup::IAP, "IAP"}};
    static inline const std::string NotificationDay = "2,4,6,8,15";
    static inline const std::string LocalPush1 = "Daily Bonus is Ready!;Collect your daily bonus and Play!";
    static inline const std::string LocalPush2 = "Velmora;Come and win the winning reward!";
    static inline const std::string LocalPush3 = "Velmora;It's time to play Velmora!";
    static inline const std::string LocalPush4 = "Velmora;It has been a busy day. Wonna some rest in the game?";
    static inline const std::string LocalPush5 = "Velmora;Quillon missing you. Let's play!";
    static inline const std::string LocalPush6 = "Velmora;Quillon missing you. Let's play!";

    // Links and store identifiers are settings ("links.*" in data/Settings.json), read when asked for.
    static std::string privacy();
    static std::string STORE_ANDROID();
    static std::string STORE_IOS();
    static std::vector<std::string> adsAndroid();
    static std::vector<std::string> adsIos();
    static std::string APPID_IOS();
    // The package name: the application identifier.
    static std::string APPID_ANDROID();

    // The first string registered for the key; "" when it has none.
    static std::string GetPopup(popup key);
};

}  // namespace game
