// Why an ad network refused a request: its integer code and its text, as both networks report them.
#pragma once

#include <string>

namespace sdk::ads {

struct AdError {
    int code = 0;
    std::string message;
};

// The codes AdMob gives to a request that found no ad; only these make the game try a backup unit.
constexpr int kAdMobNoFill = 3;
constexpr int kAdMobMediationNoFill = 9;
// IronSource's code for a load that found no ad.
constexpr int kIronSourceNoFill = 509;

}  // namespace sdk::ads
