// The seam between the platform layer and the input module: this frame's SDL events, in arrival order.
//
// Each frame, in frame step 1, the app's input hook (1) clears the list, (2) lets the window pump SDL's queue
// into it (Window::PumpEvents) and lets a timed input script add the synthetic events due by now, then (3) the
// input module reads PlatformEvents::Current() and turns the events into touches, pointer events, keys and
// axes. Window-level events (resize, close, the fullscreen key) are handled by the window before they are
// added, and stay in the list for anyone who wants them. Headless runs have no SDL queue: only injected events.
// Touch coordinates follow SDL: SDL_FINGER* events carry x and y normalised to 0..1 of the window; mouse
// events carry window pixels (top-left origin).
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
