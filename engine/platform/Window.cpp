// SDL window and GL ES context creation, event pumping, fullscreen.
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Device.h"
#include "engine/platform/PlatformEvents.h"

namespace engine {
namespace {
[[maybe_unused]] const char* kHeadlessHint = "run it headless with --headless, or inside a virtual display: xvfb-run -a velmora ...";

[[maybe_unused]] bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page's canvas is the window; keys are read only while it has the focus, so the page keeps its own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#else
    const char* driver = nullptr;
    if (HasEnvironment("DISPLAY")) {
        driver = "x11";
    } else if (HasEnvironment("WAYLAND_DISPLAY")) {
        driver = "wayland";
    } else {
        error = std::string("no display (DISPLAY is not set): ") + kHeadlessHint;
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    // GL ES through EGL on X11 too, the same path phones take.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#endif
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("the window system could not start (") + SDL_GetError() + "): " + kHeadlessHint;
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // High-DPI: a phone's canvas gets a pixel per device pixel, not one per CSS pixel.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> result(new Window());
    result->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
    if (!result->window) {
        error = std::string("the window could not be created (") + SDL_GetError() + "): " + kHeadlessHint;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    result->glContext = SDL_GL_CreateContext(result->window);
    if (!result->glContext) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + "): " + kHeadlessHint;
        SDL_DestroyWindow(result->window);
        result->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(result->window, result->glContext);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    result->fullscreen = options.fullscreen;
    result->RefreshSize();
    return result;
}

Window::~Window() {
    if (glContext) SDL_GL_DeleteContext(glContext);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last SDL user shuts SDL down whole, which also closes its session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::Present() { SDL_GL_SwapWindow(window); }

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(window, &width, &height);
    // Pixels per point: 96 dpi at one drawable pixel per window point, more on a high-DPI screen.
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    const float pixelRatio = pointsWide > 0 ? static_cast<float>(width) / static_cast<float>(pointsWide) : 1.0f;
    Device::SetScreen(width, height, 96.0f * pixelRatio);
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen = on;
    RefreshSize();
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            RefreshSize();
        }
        if (event.type == SDL_KEYDOWN && !event.key.repeat &&
            (event.key.keysym.sym == SDLK_F11 ||
             (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
            SetFullscreen(!fullscreen);
        }
        PlatformEvents::Push(event);
    }
}

}  // namespace engine
