// One run of the game: the window or offscreen context, the engine, the renderer and the automation driver
// (fixed frame time, timed screenshots, input script, run length). The platform owns the loop and calls
// Tick() once per frame, so a browser build can drive it from its own frame callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/render/Image.h"

namespace engine {
class AudioSystem;
class Engine;
class GraphicsContext;
class SceneManager;
class SceneRenderer;
class Window;
}  // namespace engine

namespace app {

class Application {
public:
    // Registers the scenes a run may start in (and load later); called once before the first scene loads.
    using SceneRegistration = std::function<void(engine::SceneManager&)>;

    Application(AppOptions options, SceneRegistration registerScenes);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window (or the offscreen context), registers the engine modules and the scenes, and loads the
    // first scene. False with `error` set (a message for the person who ran it) when the run cannot start.
    [[nodiscard]] bool Start(std::string& error);
    // One frame. False once the run is over: the window was closed, the run length was reached, or a
    // screenshot could not be written (ExitCode says which).
    [[nodiscard]] bool Tick();
    [[nodiscard]] int ExitCode() const { return exitCode; }

    [[nodiscard]] engine::Engine& GetEngine() { return *engine; }
    [[nodiscard]] engine::SceneRenderer& GetRenderer() { return *renderer; }
    [[nodiscard]] engine::GraphicsContext& GetContext() { return *context; }
    // Draws the current state now and reads it back (tests and tools).
    [[nodiscard]] engine::Image Capture();

private:
    void RenderFrame();
    void TakeDueScreenshots();

    AppOptions options;
    SceneRegistration registerScenes;
    std::unique_ptr<engine::GraphicsContext> context;
    engine::Window* window = nullptr;  // the context, when it is a window
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::SceneRenderer> renderer;
    struct ScriptState;
    std::unique_ptr<ScriptState> script;
    std::vector<bool> screenshotTaken;
    unsigned long long lastCounter = 0;
    int exitCode = 0;
    bool running = false;
    bool renderedThisFrame = false;
};

}  // namespace app
