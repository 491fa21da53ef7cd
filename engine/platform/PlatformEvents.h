// The seam between the platform layer and the input module: this frame's SDL events, in arrival order.
//
// Each frame, in frame step 1, the app's input hook (1) clears the list and starts the input frame
// (Input::BeginFrame), (2) lets the window pump SDL's queue into the list (Window::PumpEvents), (3) hands
// every listed event to the input module (Input::HandleEvent), which turns them into touches, keys and axes,
// and lets a timed input script inject its synthetic events, then (4) advances the axes (Input::Update).
// Window-level events (resize, close, the fullscreen key) are acted on by the window before they are listed,
// and stay in the list for anyone who wants them. Headless runs have no SDL queue: the list stays empty and
// only scripted events arrive. Coordinates are SDL's: SDL_FINGER* events carry x and y as 0..1 of the
// window, mouse events window pixels from the top left.
#pragma once

#include <SDL2/SDL_events.h>

#include <vector>

namespace engine {

class PlatformEvents {
public:
    // The events of the current frame.
    [[nodiscard]] static const std::vector<SDL_Event>& Current();
    // Adds one event to this frame (the window's pump, scripts and tests use it).
    static void Push(const SDL_Event& event);
    // Starts a new frame's list.
    static void Clear();
};

}  // namespace engine
