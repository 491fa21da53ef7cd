// Where subsystems built on top of the core (the ad controller, the analytics front) plug in the services the
// start-up uses, so the core does not depend on them. An unset service counts as absent and its step is skipped.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace game {

class AdsLink;

class CoreLinks {
public:
    // The ad controller: a component that implements AdsLink. Kept as a weak handle, so a destroyed controller
    // reads as absent; null clears it.
    static void SetAds(engine::Component* adsController);
    [[nodiscard]] static AdsLink* Ads();

    // Sends LogController.RegularEvent(name) through a new analytics front; empty clears it.
    static void SetRegularEvent(std::function<void(const std::string&)> send);
    static void RegularEvent(const std::string& name);
};

}  // namespace game
