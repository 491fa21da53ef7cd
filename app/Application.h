// One run of the game: the window or offscreen context, the engine, the renderer and the automation driver
// (fixed frame time, timed screenshots, input script, run length). The platform owns the loop and calls
// Tick() once per frame, so a browser build can drive it from its own frame callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // The game's own checks of a request, run by Start once the flags are consistent and the user data folder is
    // set, before any device opens; false with `error` set refuses the run.
    using RequestCheck = std::function<bool(std::string& error)>;

    Application(AppOptions options, SceneRegistration registerScenes, RequestCheck checkRequest = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window (or the offscreen context), registers the engine modules and the scenes, and loads the
    // first scene. False with `error` set (a message for the person who ran it) when the run cannot start.
    [[nodiscard]] bool Start(std::string& error);
    // One frame. False once the run is over: the window was closed, the run length was reached, a screenshot
    // could not be written (exit code 3) or a scripted touch found no widget (4). The sound recording is complete
    // once it returns false (5 when it could not be written).
    [[nodiscard]] bool Tick();
    [[nodiscard]] int ExitCode() const { return exitCode; }

    [[nodiscard]] engine::Engine& GetEngine() { return *engine; }
    [[nodiscard]] engine::SceneRenderer& GetRenderer() { return *renderer; }
    [[nodiscard]] engine::GraphicsContext& GetContext() { return *context; }
    // Draws the current state now and reads it back (tests and tools).
    [[nodiscard]] engine::Image Capture();

    // The names of the scenes `registerScenes` registers, in build-index order (for --help).
    [[nodiscard]] static std::vector<std::string> SceneNames(const SceneRegistration& registerScenes);

private:
    // Refuses, with a one-line reason, what the command line got wrong (flags that contradict each other, a
    // malformed input script, a user data folder that is a file, output paths that would need folders made)
    // before a window or a sound device opens. Loads the script and makes the user data folder.
    [[nodiscard]] bool CheckRequest(std::string& error);
    void RenderFrame();
    void TakeDueScreenshots();
    void FinishRecording();

    AppOptions options;
    SceneRegistration registerScenes;
    RequestCheck checkGameRequest;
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
