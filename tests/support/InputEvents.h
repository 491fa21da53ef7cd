// SDL events as the platform delivers them, for tests that feed a frame's input step: a finger at screen pixels
// (origin bottom left, the Input convention) and a key going down or up.
#pragma once

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/core/Device.h"

namespace testsupport {

inline SDL_Event FingerEvent(Uint32 type, int finger, glm::vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = screen.x / static_cast<float>(engine::Device::ScreenWidth());
    e.tfinger.y = (static_cast<float>(engine::Device::ScreenHeight()) - screen.y) /
                  static_cast<float>(engine::Device::ScreenHeight());
    return e;
}

inline SDL_Event KeyEvent(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

}  // namespace testsupport
