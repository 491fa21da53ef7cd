// The run driver: start-up, the per-frame tick, timed screenshots and the end of the run.
#include "app/Application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/HelpText.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/UserData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRegistration.h"

#ifndef VELMORA_DATA_DIR
#define VELMORA_DATA_DIR "data"
#endif

namespace app {
namespace {

// data/ of the source tree when run from the build tree, else the folder next to the executable.
std::filesystem::path FindDataRoot() {
    // The error_code overloads report trouble as "not a directory" instead of throwing.
    std::error_code ignored;
    const std::filesystem::path built(VELMORA_DATA_DIR);
    if (std::filesystem::is_directory(built, ignored)) return built;
    char self[4096] = {};
    // readlink adds no terminating zero and returns the length, so the string is built from that
    // length. If it fails, the result is "data" relative to the working directory.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) return std::filesystem::path(std::string(self, static_cast<size_t>(length))).parent_path() / "data";
    return "data";
}

// Relative output paths go into the user data folder, like everything else a run writes.
std::filesystem::path InUserData(const std::filesystem::path& file) {
    // The answer depends on the current user data folder, so --data-dir has to be applied before
    // this is called.
    return file.is_relative() ? engine::UserData::Directory() / file : file;
}

// A run makes at most the last folder of an output path: a mistyped parent is refused rather than grown into a
// tree of folders (at the filesystem root, say).
engine::Status CheckOutputPath(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return engine::Error{"'" + file.string() + "' is a folder", std::nullopt};
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty() || std::filesystem::is_directory(folder, ignored)) return engine::Success();
    if (std::filesystem::exists(folder, ignored)) {
        return engine::Error{"'" + folder.string() + "' is a file, not a folder", std::nullopt};
    }
    // For "out/shots/a.png" with no "out/shots", "out" has to exist already. An empty path here
    // means the missing folder is a single relative name, to be made in the working directory.
    const std::filesystem::path above = folder.parent_path();
    if (!above.empty() && !std::filesystem::is_directory(above, ignored)) {
        return engine::Error{"folder '" + above.string() + "' does not exist (only the last folder of '" + file.string() +
                                 "' is made)",
                             std::nullopt};
    }
    // Nothing is created by this check; MakeOutputFolder does that just before a file is written.
    return engine::Success();
}

// The last folder of a path CheckOutputPath accepted; writing the file reports any failure.
void MakeOutputFolder(const std::filesystem::path& file) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directory(file.parent_path(), ignored);
}

}  // namespace

// Defined here so that the header needs only a forward declaration. The unique_ptr to it needs the
// complete type where it is destroyed, which is why the destructor has to stay in this file.
struct Application::ScriptState {
    engine::InputScriptPlayer player;
};

Application::Application(AppOptions runOptions, SceneRegistration registration, RequestCheck checkRequest)
    : options(std::move(runOptions)), registerScenes(std::move(registration)), checkGameRequest(std::move(checkRequest)) {}

// Start may have failed halfway. Resetting a null pointer does nothing, so the same order also
// serves a run that was only partly built.
Application::~Application() {
    // Scenes first (their components may still draw or play), then the sound, the renderer and its context.
    audio.reset();
    engine.reset();
    renderer.reset();
    engine::AppLifecycle::RemoveVibration();
    // `window` points into this object when there is a window, so it must not be used after this
    // line.
    context.reset();
}

// The steps depend on their order: the user data folder is set before the output paths are
// checked, because relative ones are resolved against it.
bool Application::CheckRequest(std::string& error) {
    if (engine::Status consistent = options.Check(); !consistent) {
        error = consistent.Failure().message;
        return false;
    }
    if (!options.script.empty()) {
        std::vector<std::string> errors;
        std::optional<engine::InputScript> parsed = engine::InputScript::Load(options.script, errors);
        if (!parsed) {
            // The message shows the first error and counts the others: three errors give the first
            // one and "(and 2 more)". front() needs Load to have reported at least one error
            // whenever it returns no script.
            error = "--script: " + errors.front();
            if (errors.size() > 1) error += " (and " + std::to_string(errors.size() - 1) + " more)";
            return false;
        }
        // The parsed script moves into its player here, so Start need not read the file again.
        // `script` stays null in a run without one, and both the input hook and Tick test for
        // that.
        script = std::make_unique<ScriptState>(ScriptState{engine::InputScriptPlayer(std::move(*parsed), &engine::EventSystem::LocateWidget)});
    }
    if (!options.dataDir.empty()) {
        std::error_code failure;
        // Tested before the folder is made, so that a file in its place gets a clear message
        // instead of the system's error text.
        if (std::filesystem::exists(options.dataDir, failure) && !std::filesystem::is_directory(options.dataDir, failure)) {
            error = "--data-dir: '" + options.dataDir.string() + "' is a file, not a folder";
            return false;
        }
        // Unlike an output path, this folder may have its missing parents created too. A folder
        // that already exists is not an error.
        std::filesystem::create_directories(options.dataDir, failure);
        if (failure) {
            error = "--data-dir: cannot make folder '" + options.dataDir.string() + "': " + failure.message();
            return false;
        }
        engine::UserData::SetDirectory(options.dataDir);
    }
    // Paths are tried before the run begins, so a bad one is refused at once rather than when its
    // shot falls due.
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (engine::Status writable = CheckOutputPath(InUserData(shot.file)); !writable) {
            error = "--screenshot: " + writable.Failure().message;
            return false;
        }
    }
    if (!options.audioOut.empty()) {
        if (engine::Status writable = CheckOutputPath(InUserData(options.audioOut)); !writable) {
            error = "--audio-out: " + writable.Failure().message;
            return false;
        }
    }
    return true;
}

bool Application::Start(std::string& error) {
    if (!CheckRequest(error)) return false;
    if (checkGameRequest && !checkGameRequest(error)) return false;
    // When VELMORA_DATA_ROOT is set, FindDataRoot is not consulted. This has to come before the
    // settings are read, as their path is built from the data root.
    if (!std::getenv("VELMORA_DATA_ROOT")) engine::Resources::SetDataRoot(FindDataRoot());
    const std::filesystem::path settingsFile = engine::Resources::GetDataRoot() / "Settings.json";
    std::error_code ignored;
    // The settings file is optional, and a failed load does not stop the run, since its result is
    // dropped.
    if (std::filesystem::exists(settingsFile, ignored)) (void)engine::Settings::Load(settingsFile.string());
    // The settings file, overridden by VELMORA_<KEY> variables, overridden in turn by --set.
    for (const auto& [key, value] : options.settings) engine::Settings::Override(key, value);

    engine = std::make_unique<engine::Engine>();
    engine::RenderModule::Register();
    engine::RegisterUiComponents();
    if (registerScenes) registerScenes(engine->GetSceneManager());
    engine::SceneManager& scenes = engine->GetSceneManager();
    std::string first = options.scene;
    if (first.empty()) first = scenes.IsRegistered("SplashScene") ? "SplashScene" : "EngineDemo";
    // Tested before any window or offscreen context is created, so a mistyped scene name fails
    // early and lists the names that would work.
    if (!scenes.IsRegistered(first)) {
        error = "unknown scene '" + first + "' (scenes: " + SceneList(scenes.GetRegisteredNames()) + ")";
        return false;
    }

    if (options.headless) {
        auto offscreen = engine::OffscreenContext::Create(options.width, options.height, error);
        if (!offscreen) {
            // Create has put its own reason into `error`; the right side is built from that text
            // before the assignment replaces it.
            error = "headless rendering is not available: " + error;
            return false;
        }
        context = std::move(offscreen);
    } else {
        engine::WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        // At a fixed rate Tick does its own waiting, so vsync is turned off to keep the two from
        // pacing the same frames.
        windowOptions.vsync = !options.fps.has_value();
        auto created = engine::Window::Create(windowOptions, error);
        if (!created) return false;
        // The plain pointer is taken before ownership moves to `context`. It stays null in a
        // headless run, and the rest of the class uses that to tell the two kinds of run apart.
        window = created.get();
        context = std::move(created);
        engine::AppLifecycle::InstallVibration();
        // A phone's accelerometer steers once the player turns tilt steering on; a desktop has none to open.
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) (void)engine::Input::OpenAccelerometer();
    }
    // A window reports its own size and pixel ratio (and again on each resize).
    if (!window) engine::Device::SetScreen(context->GetWidth(), context->GetHeight(), 96.0f);

    // Headless runs mix into a silent output in step with the frames; a window tries the real outputs first.
    engine::AudioDeviceOptions sound;
    sound.systemOutput = sound.sdlOutput = !options.headless;
    audio = std::make_unique<engine::AudioSystem>(*engine, sound);
    if (!options.audioOut.empty()) {
        // The folder has to exist before RecordTo is asked to write there. Recording starts before
        // the first scene loads, so sound from the opening frames can be included.
        const std::filesystem::path file = InUserData(options.audioOut);
        MakeOutputFolder(file);
        if (engine::Status recording = audio->RecordTo(file); !recording) {
            error = "--audio-out: " + recording.Failure().message;
            return false;
        }
    }
    // Created after the context, and released before it in the destructor.
    renderer = std::make_unique<engine::SceneRenderer>();
    engine::UiOverlay::Install();

    engine->SetInputHook([this] {
        engine::EventSystem::RunInputStep(
            [this] {
                // Last frame's events are dropped before the window pumps new ones; otherwise the
                // loop below would hand them to Input a second time. Scripted input follows the
                // real events, timed by the unscaled clock that screenshots and the run length
                // also use.
                engine::PlatformEvents::Clear();
                if (window) window->PumpEvents();
                for (const SDL_Event& event : engine::PlatformEvents::Current()) {
                    engine::Input::HandleEvent(event);
                    bool paused = false;
                    if (engine::AppLifecycle::ReadPauseChange(event, paused)) engine->SetApplicationPaused(paused);
                }
                if (script) script->player.InjectDue(engine->GetTime().unscaledTime);
            },
            engine->GetTime().unscaledDeltaTime);
    });
    engine->SetRenderHook([this] {
        renderedThisFrame = false;
        const double now = engine->GetTime().unscaledTime;
        bool due = false;
        for (size_t i = 0; i < options.screenshots.size(); ++i) {
            // A shot is taken on the first frame at or after its time: at 50 frames a second, one
            // asked for at 1.01 s is taken at 1.02 s. The tolerance keeps tiny rounding in the
            // summed frame times from pushing a shot one frame later.
            if (!screenshotTaken[i] && now >= options.screenshots[i].time - 1e-9) due = true;
        }
        // A headless frame with no shot due is not drawn at all. When one is due, drawing has to
        // come first, because TakeDueScreenshots reads the framebuffer.
        if (!options.headless || due) RenderFrame();
        if (due) TakeDueScreenshots();
    });
    // One flag for each request, set up before any frame runs, because the render hook indexes
    // this vector without a bounds check.
    screenshotTaken.assign(options.screenshots.size(), false);
    if (!scenes.LoadSceneNow(first)) {
        error = "scene '" + first + "' could not be loaded";
        return false;
    }
    // Read after the scene has loaded, so that the first wall-clock frame does not count the
    // loading time.
    lastCounter = SDL_GetPerformanceCounter();
    // A quit request left from before this point would otherwise end the run on its first tick.
    engine::Device::ClearQuitRequest();
    // Set last, so Tick returns false at once if Start was refused.
    running = true;
    return true;
}

void Application::RenderFrame() {
    renderer->Render(engine->GetLoadedScenes(), {context->GetFramebuffer(), context->GetWidth(), context->GetHeight()});
    // Tells Tick that there is a new picture to present.
    renderedThisFrame = true;
}

void Application::TakeDueScreenshots() {
    const double now = engine->GetTime().unscaledTime;
    engine::Image image;
    bool read = false;
    for (size_t i = 0; i < options.screenshots.size(); ++i) {
        // This has to stay the same test as in the render hook, which draws a headless frame only
        // when it finds a shot due.
        if (screenshotTaken[i] || now < options.screenshots[i].time - 1e-9) continue;
        // Marked before saving, so a shot that cannot be written is not tried again.
        screenshotTaken[i] = true;
        // Shots that fall due on the same frame share one readback. At 60 frames a second, 1.005
        // and 1.01 both land on the frame at about 1.017 s.
        if (!read) {
            image = engine::Image::ReadFramebuffer(context->GetFramebuffer(), context->GetWidth(), context->GetHeight());
            read = true;
        }
        const std::filesystem::path file = InUserData(options.screenshots[i].file);
        MakeOutputFolder(file);
        if (!image.SavePng(file)) {
            // The remaining due shots are still tried; Tick ends the run afterwards because the
            // exit code is no longer zero.
            exitCode = 3;
            continue;
        }
        // Prints the frame's actual time, not the requested one. The flush lets a program reading
        // the output see the line at once.
        std::printf("screenshot %.3f s: %s\n", now, file.string().c_str());
        std::fflush(stdout);
    }
}

void Application::FinishRecording() {
    if (options.audioOut.empty() || !audio) return;
    if (engine::Status written = audio->StopRecording(); !written) {
        engine::Log::Error(written.Failure().message);
        // An earlier failure keeps its own code; 5 is used only when nothing else went wrong.
        if (exitCode == 0) exitCode = 5;
        return;
    }
    std::printf("sound %.3f s: %s\n", engine->GetTime().unscaledTime, InUserData(options.audioOut).string().c_str());
    std::fflush(stdout);
}

bool Application::Tick() {
    // Once the run has ended, further calls stop here, so the recording is not finished a second
    // time.
    if (!running) return false;
    float frameSeconds = options.FixedFrameSeconds();
    if (frameSeconds <= 0.0f) {
        const unsigned long long counter = SDL_GetPerformanceCounter();
        frameSeconds = static_cast<float>(static_cast<double>(counter - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency()));
        // A long stall counts as at most a quarter of a second: after a 3 s hang the game advances
        // by 0.25 s.
        frameSeconds = std::clamp(frameSeconds, 0.0f, 0.25f);
        lastCounter = counter;
    }
    // A headless run keeps to its fixed frames, not the wall clock: a result promised from another thread is
    // awaited, so the run replays the same every time.
    if (options.headless) engine->GetMainThreadQueue().AwaitPromises();
    engine->Frame(frameSeconds);
    if (window && options.fps) {
        // A window at a fixed rate keeps to the wall clock, so that game time and real time agree.
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // At 50 frames a second the due point lies 20 ms after the last one, so a frame that took
        // 5 ms leaves about 15 ms to wait.
        const unsigned long long due = lastCounter + static_cast<unsigned long long>(frameSeconds * frequency);
        const unsigned long long now = SDL_GetPerformanceCounter();
        // The comparison also guards the unsigned subtraction, which would wrap to a huge delay if
        // the frame were already late.
        if (now < due) SDL_Delay(static_cast<Uint32>(static_cast<double>(due - now) * 1000.0 / frequency));
        // On time, the schedule moves on by exactly one frame, so small waiting errors do not add
        // up. When late, it restarts from now instead of rushing the next frames to catch up.
        lastCounter = std::max(due, now);
    }
    if (window) {
        // The swap is skipped when the render hook drew nothing in this frame.
        if (renderedThisFrame) window->Present();
        if (window->IsCloseRequested()) running = false;
    }
    if (engine::Device::QuitRequested()) running = false;
    if (script && !script->player.GetErrors().empty()) exitCode = 4;  // a scripted touch found no widget
    if (exitCode != 0) running = false;
    // Tested after the frame, so a shot due at the end time has already been taken. The tolerance
    // matches the one used for screenshots.
    if (auto end = options.EndTime(); end && engine->GetTime().unscaledTime >= *end - 1e-9) running = false;
    // Reached once, on the tick that ends the run. It has to come before the return, because it
    // may still change the exit code.
    if (!running) FinishRecording();
    return running;
}

// Registers into a temporary SceneManager, so the names can be listed without an engine or a
// window. The registration function therefore also runs outside Start and must not rely on either.
std::vector<std::string> Application::SceneNames(const SceneRegistration& registerScenes) {
    engine::SceneManager scenes;
    if (registerScenes) registerScenes(scenes);
    return scenes.GetRegisteredNames();
}

// Usable only after a successful Start, since the renderer, engine and context are used unchecked.
// It draws without advancing the engine or presenting the window.
engine::Image Application::Capture() {
    RenderFrame();
    return engine::Image::ReadFramebuffer(context->GetFramebuffer(), context->GetWidth(), context->GetHeight());
}

}  // namespace app
