// The level's ad calls: a stand-in when one is provided, else the ad controller, else nothing (an
// interstitial's continuation then runs at once).
#include "game/level/LevelAds.h"

#include "engine/core/Link.h"
#include "game/ads/AdsController.h"

namespace game {

void LevelAds::Inter(const std::string& place, std::function<void()> onSuccess) {
    if (LevelAds* standIn = engine::Link<LevelAds>::Get()) {
        standIn->ShowInter(place, std::move(onSuccess));
    } else if (AdsController* ads = AdsController::Instance()) {
        ads->ShowInter(place, std::move(onSuccess));
    } else if (onSuccess) {
        onSuccess();
    }
}

void LevelAds::Reward(const std::string& place) {
    if (LevelAds* standIn = engine::Link<LevelAds>::Get()) {
        standIn->ShowReward(place);
    } else if (AdsController* ads = AdsController::Instance()) {
        ads->ShowReward(place);
    }
}

void LevelAds::Banner(bool active) {
    if (LevelAds* standIn = engine::Link<LevelAds>::Get()) {
        standIn->DisplayBanner(active);
    } else if (AdsController* ads = AdsController::Instance()) {
        ads->DisplayBanner(active);
    }
}

void LevelAds::AdmobBanner(bool shown) {
    if (LevelAds* standIn = engine::Link<LevelAds>::Get()) {
        if (shown) {
            standIn->ShowAdmodBanner();
        } else {
            standIn->HideAdmodBanner();
        }
    } else if (AdsController* ads = AdsController::Instance()) {
        if (shown) {
            ads->ShowAdmodBanner(RectanglePosition::None);
        } else {
            ads->HideAdmodBanner();
        }
    }
}

engine::Event<bool>& LevelAds::RewardComplete() { return AdsController::OnRewardComplete; }

}  // namespace game
