// The social SDK as the game calls it: initialisation with a completion and a hide/show callback, and the
// app-activation event. Main thread only, as the real SDK calls back there. Activation events go to the
// analytics event log, marked as Facebook's.
#pragma once

#include <functional>

namespace sdk {

class FacebookSdk {
public:
    [[nodiscard]] static bool IsInitialized();
    // Completes at once (the stand-in has nothing to load): `onInitComplete` runs before this returns.
    // `onHideUnity(isGameShown)` runs whenever the SDK's own interface covers (false) or uncovers (true) the game.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity);
    // "fb_mobile_activate_app".
    static void ActivateApp();

    // The stand-in's own interface coming up (true) or going away (false): what a login dialog would do.
    static void ShowOwnInterface(bool shown);
    // Back to not initialised, dropping the callbacks (a new run, or a test).
    static void Reset();
};

}  // namespace sdk
