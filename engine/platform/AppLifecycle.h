// What the platform says about the app's life: going to the background and coming back, and vibration.
#pragma once

union SDL_Event;

namespace engine {

class AppLifecycle {
public:
    // Reads one platform event: true when it moves the app into the background (`paused` becomes true) or back
    // to the foreground (false). Phones say so directly; on desktop, minimising the window counts as leaving.
    static bool ReadPauseChange(const SDL_Event& event, bool& paused);

    // Makes Device::Vibrate rumble the first haptic device SDL finds; without one, Vibrate stays a log line.
    // Returns whether a device was found.
    static bool InstallVibration();
    // Closes the haptic device (before SDL shuts down).
    static void RemoveVibration();
};

}  // namespace engine
