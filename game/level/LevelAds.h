// What the level's screens ask of the ad controller, in one place. The ad controller provides it through
// engine::Link while it exists; every call here works without it: an interstitial's continuation then runs at
// once, so a level never waits on (or calls) an ad controller that is not there.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace game {

class LevelAds {
public:
    virtual ~LevelAds() = default;
    // Runs `onSuccess` once: at once when no ad shows, otherwise when the shown ad closes or fails to show.
    virtual void ShowInter(const std::string& place, std::function<void()> onSuccess) = 0;
    // Shows a rewarded ad; the result arrives later through RewardComplete().
    virtual void ShowReward(const std::string& place) = 0;
    // The second network's banner on or off.
    virtual void DisplayBanner(bool active) = 0;
    // The first network's banner at RectanglePosition.None, and hiding it.
    virtual void ShowAdmodBanner() = 0;
    virtual void HideAdmodBanner() = 0;

    // The interstitial through the ad controller when it exists; otherwise `onSuccess` runs at once.
    static void Inter(const std::string& place, std::function<void()> onSuccess);
    // The rewarded ad when the ad controller exists; without it no reward can come, so nothing happens.
    static void Reward(const std::string& place);
    static void Banner(bool active);
    static void AdmobBanner(bool shown);
    // Raised with whether the reward was earned, once per rewarded ad that was shown.
    static engine::Event<bool>& RewardComplete();
};

}  // namespace game
