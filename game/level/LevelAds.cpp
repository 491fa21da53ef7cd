// The level's ad calls, each skipped (or its continuation run) when no ad controller exists.
#include "game/level/LevelAds.h"

#include "engine/core/Link.h"

namespace game {

// Passes each static call on to the ad controller found through the link. The lookup is made anew
// in each call, so the controller may come and go between calls.
void LevelAds::Inter(const std::string& place, std::function<void()> onSuccess) {
    if (LevelAds* ads = engine::Link<LevelAds>::Get()) {
        ads->ShowInter(place, std::move(onSuccess));
    } else if (onSuccess) {
        onSuccess();
    }
}

void LevelAds::Reward(const std::string& place) {
    if (LevelAds* ads = engine::Link<LevelAds>::Get()) ads->ShowReward(place);
}

void LevelAds::Banner(bool active) {
    if (LevelAds* ads = engine::Link<LevelAds>::Get()) ads->DisplayBanner(active);
}

void LevelAds::AdmobBanner(bool shown) {
    LevelAds* ads = engine::Link<LevelAds>::Get();
    if (!ads) return;
    if (shown) {
        ads->ShowAdmodBanner();
    } else {
        ads->HideAdmodBanner();
    }
}

// The event is a local static built on first use, so listeners can subscribe before an ad
// controller exists.
engine::Event<bool>& LevelAds::RewardComplete() {
    static engine::Event<bool> event;
    return event;
}

}  // namespace game
