// The social SDK stand-in.
#include "sdk/social/FacebookSdk.h"

#include "sdk/analytics/EventSink.h"

namespace sdk {

namespace {

// Keeps one process-wide record of whether the SDK is initialised and which hide callback to run:
// Init fills it, ShowOwnInterface reads it and Reset clears it.
struct FacebookState {
    bool initialized = false;
    std::function<void(bool)> onHideUnity;
};

FacebookState& State() {
    static FacebookState state;
    return state;
}

}  // namespace

bool FacebookSdk::IsInitialized() { return State().initialized; }

void FacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) {
    State().initialized = true;
    State().onHideUnity = std::move(onHideUnity);
    // Runs last, so a completion that asks IsInitialized gets true and one that shows the
    // interface reaches the new callback.
    if (onInitComplete) onInitComplete();
}

void FacebookSdk::ActivateApp() {
    CurrentEventSink()->Record({EventOrigin::Social, "fb_mobile_activate_app", {}, EventClockNow()});
}

void FacebookSdk::ShowOwnInterface(bool shown) {
    // Copied: the callback may re-initialise the SDK.
    const std::function<void(bool)> callback = State().onHideUnity;
    // Inverted, because the callback hears whether the game is visible: interface up (true) passes
    // false.
    if (callback) callback(!shown);
}

void FacebookSdk::Reset() { State() = FacebookState{}; }

}  // namespace sdk
