// What the bootstrap and the loading popup ask of the ad controller, which lives in the advertising subsystem.
#pragma once

namespace game {

class AdsLink {
public:
    virtual ~AdsLink() = default;
    // Starts the first ad network.
    virtual void InitGoogleAds() = 0;
    // Whether a start-game (app-open) ad can be shown now.
    virtual bool OpenAdsReady() = 0;
    virtual void ShowStartGameAds() = 0;
    // The first network's banner at RectanglePosition.None, and hiding it.
    virtual void ShowAdmodBanner() = 0;
    virtual void HideAdmodBanner() = 0;
};

}  // namespace game
