// SDL events as the platform delivers them, for tests that feed a frame's input step: a finger at screen pixels
// (origin bottom left, the Input convention), a key going down or up, and the hook that hands a test's queued
// events to each frame of 1/60 s.
#pragma once

#include <vector>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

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

// From now on each frame's input step takes (and empties) `pending`; input starts afresh.
inline void FeedQueuedEvents(engine::Engine& engine, std::vector<SDL_Event>& pending) {
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine.SetInputHook([&pending] {
        engine::EventSystem::RunInputStep(
            [&pending] {
                for (const SDL_Event& event : pending) engine::Input::HandleEvent(event);
                pending.clear();
            },
            1.0f / 60.0f);
    });
}

}  // namespace testsupport
