// The frame loop of each platform.
#include "app/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace app {

#ifdef __EMSCRIPTEN__

namespace {

std::function<bool()>& PageFrame() {
    static std::function<bool()> frame;
    return frame;
}

void OnAnimationFrame() {
    if (!PageFrame()()) emscripten_cancel_main_loop();
}

}  // namespace

void RunFrames(std::function<bool()> frame) {
    PageFrame() = std::move(frame);
    // 0: at the display's rate; true: main does not return, so its objects stay alive for the callbacks.
    emscripten_set_main_loop(OnAnimationFrame, 0, true);
}

#else

void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

#endif

}  // namespace app
