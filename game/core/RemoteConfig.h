// The remotely tunable values with their defaults; stored inside the profile, field names are the service's keys.
#pragma once

#include <cstdint>

namespace engine {
template <typename S>
class StructFieldList;
}

namespace game {

// The stored fields, in this order and named as the service's keys: ProfileFields.h.
struct RemoteConfig {
    float DurationBetweenAds = 0.0f;
    int32_t BaseGold = 200;
    int32_t CoinGold = 10;
    int32_t InitGold = 0;
    int32_t NumberRevive = 10;
    bool ShowInter = true;
    bool UseAdmobInter = false;
    bool UseAdmobReward = false;
    float TimeFirstInter = 1.0f;
    bool UseOpenInter = false;
    bool AdditionInter = true;
    int32_t InterInteval = 0;
    int32_t LogLevelDetail = 0;
    int32_t StartCar = 1;
    int32_t ReviveFree = 0;
    int32_t ShowInterGarage = 0;
    int32_t ShowInterRoute = 0;
    int32_t DelayInter = 0;
    int32_t NumberComplete = 5;
    int32_t StartInter = 2;
    bool ShowBanner = true;
    bool CheckNetwork = false;
    int32_t LevelCheckNetwork = 0;

    // Lets a scene file set the bootstrap's values by their keys: {"StartInter": 0, ...}.
    static void DescribeFields(engine::StructFieldList<RemoteConfig>& fields);

    bool operator==(const RemoteConfig&) const = default;
};

}  // namespace game
