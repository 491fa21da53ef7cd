// The process's ad networks.
#include "sdk/ads/AdNetworks.h"

#include "sdk/ads/SimulatedAdMob.h"
#include "sdk/ads/SimulatedIronSource.h"

namespace sdk::ads {
namespace {

// Holds the process's two ad networks in one function-local static and hands them out by
// reference, making a simulated one from freshly loaded settings whenever its slot is null.
struct Installed {
    std::shared_ptr<AdMob> admob;
    std::shared_ptr<IronSource> ironSource;
};

Installed& Networks() {
    static Installed installed;
    return installed;
}

}  // namespace

AdMob& AdNetworks::GetAdMob() {
    Installed& networks = Networks();
    if (!networks.admob) networks.admob = std::make_shared<SimulatedAdMob>(AdSimulationSettings::Load());
    return *networks.admob;
}

IronSource& AdNetworks::GetIronSource() {
    Installed& networks = Networks();
    if (!networks.ironSource) networks.ironSource = std::make_shared<SimulatedIronSource>(AdSimulationSettings::Load());
    return *networks.ironSource;
}

void AdNetworks::Install(std::shared_ptr<AdMob> admob, std::shared_ptr<IronSource> ironSource) {
    // Both slots give up their old networks here, so a reference taken from a getter earlier must
    // not be used afterwards.
    Networks() = {std::move(admob), std::move(ironSource)};
}

void AdNetworks::Reset() { Networks() = {}; }

}  // namespace sdk::ads
