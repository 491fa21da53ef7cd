// Where frames are drawn: a window's GL ES context or an offscreen framebuffer, behind one small interface.
#pragma once

namespace engine {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    // Size of the drawable in pixels; the canvas follows it.
    [[nodiscard]] virtual int GetWidth() const = 0;
    [[nodiscard]] virtual int GetHeight() const = 0;
    // The GL framebuffer frames are drawn into (0 for a window).
    [[nodiscard]] virtual unsigned GetFramebuffer() const = 0;
    // Shows the finished frame (swaps a window; nothing offscreen).
    virtual void Present() = 0;
    [[nodiscard]] virtual bool IsHeadless() const = 0;
};

}  // namespace engine
