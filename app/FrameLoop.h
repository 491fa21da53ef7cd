// Who drives the frames: a plain loop on the desktop; in a browser, the page's animation-frame callback, since a
// page must never block.
#pragma once

#include <functional>

namespace app {

// Calls `frame` once per display frame until it returns false. On the desktop it returns after the last frame; in
// a browser it never returns (the page keeps calling), so the caller's locals live on for the whole run.
void RunFrames(std::function<bool()> frame);

}  // namespace app
