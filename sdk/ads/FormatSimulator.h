// One simulated ad format's answers: whether the next load or show fails and with which error, drawn from its
// own seeded stream so that a seed replays the same answers whatever the other formats do.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdSimulationSettings.h"

namespace sdk::ads {

class FormatSimulator {
public:
    // `stream` names the network and format ("admob.interstitial"); `noFillCode` is the network's no-fill code.
    FormatSimulator(const AdFormatSimulation& settings, std::uint64_t seed, std::string_view stream, int noFillCode);

    [[nodiscard]] const AdFormatSimulation& Settings() const { return settings; }
    // The error the next load ends with, or none when it fills.
    [[nodiscard]] std::optional<AdError> NextLoad();
    // The error the next show ends with, or none when it shows.
    [[nodiscard]] std::optional<AdError> NextShow();

private:
    // A uniform draw in [0, 1).
    double Draw();

    AdFormatSimulation settings;
    int noFillCode;
    std::uint64_t state;
};

// The text both networks give with a code.
[[nodiscard]] AdError MakeAdError(int code);

}  // namespace sdk::ads
