// The registered ad controller and analytics sender.
#include "game/core/CoreLinks.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AdsLink.h"

namespace game {
namespace {

// Keeps the plugged-in services in function-local statics, which are built on first use, so a
// setter may run during static initialisation too. Each getter or send looks the service up again.
engine::Ref<engine::Component>& AdsController() {
    static engine::Ref<engine::Component> controller;
    return controller;
}

std::function<void(const std::string&)>& EventSender() {
    static std::function<void(const std::string&)> sender;
    return sender;
}

}  // namespace

void CoreLinks::SetAds(engine::Component* adsController) {
    AdsController() = adsController;
}

AdsLink* CoreLinks::Ads() {
    // Null both for an absent controller and for a component that does not implement AdsLink.
    return dynamic_cast<AdsLink*>(AdsController().Get());
}

void CoreLinks::SetRegularEvent(std::function<void(const std::string&)> send) {
    EventSender() = std::move(send);
}

void CoreLinks::RegularEvent(const std::string& name) {
    // Calling an empty std::function would throw, hence the check.
    if (EventSender()) EventSender()(name);
}

}  // namespace game
