// How the simulated ad networks behave: per network and format, whether requests fill, how long loads take,
// how often and with which codes loads and shows fail, and what an impression earns. Read from the resource
// "Ads/AdsSimulation" with an override file (the command line's --ads FILE) merged over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace sdk::ads {

struct AdFormatSimulation {
    bool fill = true;                      // false: every load fails with the network's no-fill code
    double loadLatency = 1.0;              // seconds from a load request to its answer
    double loadFailureRate = 0.0;          // share of loads, 0 to 1, that fail with one of loadFailureCodes
    std::vector<int> loadFailureCodes;     // drawn evenly; empty: the network's no-fill code
    double showFailureRate = 0.0;          // share of shows that fail with showFailureCode
    int showFailureCode = 1;
    std::optional<double> revenue = 0.0;   // US dollars per impression; absent: impressions carry no revenue
};

struct AdNetworkSimulation {
    double initLatency = 1.0;
    AdFormatSimulation interstitial;
    AdFormatSimulation rewarded;
    AdFormatSimulation appOpen;  // the first network only
    AdFormatSimulation banner;
};

struct AdSimulationSettings {
    static constexpr const char* ResourcePath = "Ads/AdsSimulation";

    // Every random draw (which loads and shows fail, with which code) follows from it: a seed replays a run.
    std::uint64_t seed = 1;
    // Seconds before a test interstitial can be closed, and that a rewarded test ad runs to earn its reward.
    double interstitialCloseDelay = 3.0;
    double rewardedDuration = 5.0;
    // The first network's callbacks arrive on its own worker thread as on the devices; false delivers them on the
    // main loop, as a single-threaded build does.
    bool admobWorkerThread = true;
    AdNetworkSimulation admob;
    AdNetworkSimulation ironSource;

    // The settings of a JSON document of the shape of data/Ads/AdsSimulation.json; every key is optional, an
    // unknown key or a value of the wrong type is refused with its path.
    [[nodiscard]] static engine::Result<AdSimulationSettings> FromJson(const nlohmann::json& document);
    // The resource with the override file merged over it. A missing resource means the defaults; a file that
    // does not read logs one error line and leaves the defaults.
    [[nodiscard]] static AdSimulationSettings Load();
    // The --ads FILE override (empty: none).
    static void SetOverrideFile(std::filesystem::path file);
};

}  // namespace sdk::ads
