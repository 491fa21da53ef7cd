// One paid impression as IronSource reports it: who served which ad, and what it earned.
#pragma once

#include <optional>
#include <string>

namespace sdk::ads {

struct ImpressionData {
    std::string adNetwork;       // the network that served the ad
    std::string adUnit;          // the format as IronSource names it ("interstitial", "rewarded_video", "banner")
    std::string instanceName;    // the mediation instance
    std::string placement;
    std::optional<double> revenue;  // US dollars; absent when the network did not say
};

}  // namespace sdk::ads
