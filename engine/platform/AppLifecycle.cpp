// App lifecycle events and SDL haptics for the device's vibration.
#include "engine/platform/AppLifecycle.h"

#include <SDL2/SDL.h>

#include "engine/core/Device.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Translates SDL events into pause changes and routes Device's vibration hook to the first SDL
// haptic device. Reading pause changes keeps no state. Installing and removing vibration share
// this handle: between calls it is non-null only while the hook is set, the device open and the
// haptic subsystem held.
SDL_Haptic* haptic = nullptr;
constexpr float kRumbleStrength = 0.75f;
constexpr Uint32 kRumbleMilliseconds = 400;  // about what a phone's default vibration lasts
}  // namespace

// `paused` is written only when the result is true; otherwise the caller's value stands.
bool AppLifecycle::ReadPauseChange(const SDL_Event& event, bool& paused) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND: paused = true; return true;
        case SDL_APP_DIDENTERFOREGROUND: paused = false; return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                paused = true;
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                paused = false;
                return true;
            }
            return false;
        default: return false;
    }
}

bool AppLifecycle::InstallVibration() {
    if (haptic) return true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    if (SDL_NumHaptics() > 0) haptic = SDL_HapticOpen(0);
    // A device may open yet be unable to rumble. Everything taken so far is then given back, so a
    // later call starts afresh.
    if (!haptic || SDL_HapticRumbleInit(haptic) != 0) {
        if (haptic) SDL_HapticClose(haptic);
        haptic = nullptr;
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        return false;
    }
    Log::Info(std::string("vibration through ") + SDL_HapticName(0));
    Device::SetVibrationHook([] {
        if (haptic) SDL_HapticRumblePlay(haptic, kRumbleStrength, kRumbleMilliseconds);
    });
    return true;
}

void AppLifecycle::RemoveVibration() {
    if (!haptic) return;
    // The hook goes first, so no vibration request can reach a closed device.
    Device::SetVibrationHook(nullptr);
    SDL_HapticClose(haptic);
    haptic = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace engine
