// The fields of a paid ad impression that revenue tracking reads; the ad side fills it from its network's record.
#pragma once

#include <optional>
#include <string>

namespace game {

struct ImpressionData {
    std::string adNetwork;     // the network that served the ad
    std::string adUnit;        // the ad format as the mediation names it
    std::string instanceName;  // the mediation instance
    std::optional<double> revenue;  // US dollars; an impression without it is ignored
};

}  // namespace game
