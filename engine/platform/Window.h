// The game window: SDL2 with a GL ES 3.0 context, resizable, with a fullscreen toggle (F11 or Alt+Enter).
#pragma once

#include <memory>
#include <string>

#include "engine/platform/GraphicsContext.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Velmora";
    int width = 1280;  // landscape by default
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window final : public GraphicsContext {
public:
    // Picks SDL's video driver explicitly (x11 when DISPLAY is set, wayland when only WAYLAND_DISPLAY is),
    // because SDL otherwise silently falls back to a driver that shows nothing. Null with `error` set (saying
    // how to run headless instead) when there is no display or no GL ES context.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] int GetWidth() const override { return width; }
    [[nodiscard]] int GetHeight() const override { return height; }
    [[nodiscard]] unsigned GetFramebuffer() const override { return 0; }
    void Present() override;
    [[nodiscard]] bool IsHeadless() const override { return false; }

    // Moves SDL's queued events into PlatformEvents, handling resize, close and the fullscreen key first;
    // the new size is reported to Device::SetScreen.
    void PumpEvents();
    [[nodiscard]] bool IsCloseRequested() const { return closeRequested; }
    void SetFullscreen(bool on);
    [[nodiscard]] bool IsFullscreen() const { return fullscreen; }
    [[nodiscard]] SDL_Window* GetSdlWindow() const { return window; }

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool closeRequested = false;
};

}  // namespace engine
