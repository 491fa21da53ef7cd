// What the SDK start-up asks of the ad controller, which sits above analytics: the analytics front for ad
// events, and the start of the second ad network with its app key.
#pragma once

#include <string>

namespace game {

class AdsStartLink {
public:
    virtual ~AdsStartLink() = default;
    // AdsController.InitLog: from now on ad events are reported. Main thread.
    virtual void InitLog() = 0;
    // Starts the IronSource SDK with `appKey` and all ad units; its completion reaches the ad controller.
    virtual void InitIronSource(const std::string& appKey) = 0;
};

}  // namespace game
