// Which platform events send the app to the background and back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/AppLifecycle.h"

namespace engine {
namespace {

// Runs ReadPauseChange over a table of hand-built SDL events, with no window or event loop. The
// two helpers fill a zeroed event with just the fields that tell the cases apart: a window event
// needs both its type and its sub-event. The loop checks the returned flag and, for a change, the
// new pause state.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(AppLifecycleTest, BackgroundAndForegroundEventsChangeThePauseState) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool changes;
        bool paused;
    };
    const Case cases[] = {
        {"phone going to the background", AppEvent(SDL_APP_WILLENTERBACKGROUND), true, true},
        {"phone back in the foreground", AppEvent(SDL_APP_DIDENTERFOREGROUND), true, false},
        {"window minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true, true},
        {"window restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), true, false},
        {"window resized", WindowEvent(SDL_WINDOWEVENT_RESIZED), false, false},
        {"focus lost (still visible)", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},
        {"a key", AppEvent(SDL_KEYDOWN), false, false},
    };
    for (const Case& c : cases) {
        bool paused = !c.paused;  // a value the call must overwrite when it reports a change
        EXPECT_EQ(AppLifecycle::ReadPauseChange(c.event, paused), c.changes) << c.name;
        // `paused` in the table has no meaning for events that change nothing, so the output is
        // left unchecked there.
        if (c.changes) {
            EXPECT_EQ(paused, c.paused) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine
