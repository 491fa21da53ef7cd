// The app's two ad networks, one of each per process as the real SDKs are: the simulated ones, made from the
// ads settings at first use, unless a test or another build's binding installed its own.
#pragma once

#include <memory>

namespace sdk::ads {

class AdMob;
class IronSource;

class AdNetworks {
public:
    // Main thread only.
    [[nodiscard]] static AdMob& GetAdMob();
    [[nodiscard]] static IronSource& GetIronSource();
    // Replaces the networks; a null one is made from the settings at its next use.
    static void Install(std::shared_ptr<AdMob> admob, std::shared_ptr<IronSource> ironSource);
    // Forgets both (their pending work with them); the next use makes new ones from the settings.
    static void Reset();
};

}  // namespace sdk::ads
