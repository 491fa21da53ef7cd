// The remote configuration keys as the game registers and copies them: the defaults map built from the
// bootstrap's record, and the copy of fetched values into the profile's record, key by key in a fixed order
// with fixed conversions, stopping at the first value that does not convert.
// The copy is read wherever the service completes (a worker thread) and applied on the main thread, so the
// record's readers never race with it.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "game/core/RemoteConfig.h"
#include "sdk/analytics/ConfigValue.h"
#include "sdk/analytics/FirebaseRemoteConfig.h"

namespace game {

class RemoteConfigCopy {
public:
    using ValueOf = std::function<sdk::ConfigValue(const std::string& key)>;

    // The defaults handed to the service: DurationBetweenAds (float), the integers StartCar .. StartInter,
    // the booleans ShowInter .. UseAdmobReward, TimeFirstInter (float), UseOpenInter, AdditionInter,
    // InterInteval, LogLevelDetail, CheckNetwork, LevelCheckNetwork.
    [[nodiscard]] static sdk::FirebaseRemoteConfig::Defaults Defaults(const RemoteConfig& bootstrap);

    // Reads every key in the copy's order. Whole seconds only for the two float keys (read as integers);
    // integers truncated to 32 bits; ShowInter and ShowBanner become "integer > 0" and keep their value when
    // the text is empty. At a value that does not convert the copy stops: later keys keep their values.
    [[nodiscard]] static RemoteConfigCopy Read(const ValueOf& valueOf);

    // Writes what was read into `record`, in order.
    void ApplyTo(RemoteConfig& record) const;
    // Every key converted: the copy reports "fetch_remote_success".
    [[nodiscard]] bool Complete() const { return complete; }
    // The key the copy stopped at, when it did.
    [[nodiscard]] const std::string& StoppedAt() const { return stoppedAt; }

private:
    using Assignment = std::variant<std::pair<float RemoteConfig::*, float>, std::pair<int32_t RemoteConfig::*, int32_t>,
                                    std::pair<bool RemoteConfig::*, bool>>;
    std::vector<Assignment> assignments;
    bool complete = false;
    std::string stoppedAt;
};

}  // namespace game
