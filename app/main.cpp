// The velmora executable: parses the command line, starts a run and drives its frames.
#include <cstdio>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/AutopilotRun.h"
#include "app/FrameLoop.h"
#include "app/GameFlags.h"
#include "app/LevelTrace.h"
#include "app/ReplayRun.h"
#include "app/HelpText.h"
#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#endif
#include "app/demo/EngineDemo.h"
#include "dev/DriveTestScene.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsComponents.h"
#include "dev/AdsTestBench.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/audio/AudioComponents.h"
#include "game/core/SplashScene.h"
#include "game/garage/GarageScene.h"
#include "dev/MenusDemoScene.h"
#include "dev/PickerDemoScene.h"
#include "dev/SettingsDemoScene.h"
#include "game/level/LevelComponents.h"

namespace {

// Every scene a run may start in or load later; a run starts in SplashScene.
void RegisterScenes(engine::SceneManager& scenes) {
    app::EngineDemo::Register(scenes);
    // SplashScene's file holds the AudioController, whose module sits above the scene's own.
    game::AudioComponents::Register();
    game::SplashScene::Register(scenes);
    game::GarageScene::Register(scenes);
    dev::DriveTestScene::Register(scenes);
    game::MainScene::Register(scenes);
    game::AnalyticsComponents::Register();
    dev::AdsTestBench::Register(scenes);
    dev::SettingsDemoScene::Register(scenes);
    dev::MenusDemoScene::Register(scenes);
    dev::PickerDemoScene::Register(scenes);
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    app::CommandLine commandLine;
    app::AppOptions::AddFlags(commandLine, options);
    commandLine.Add("--ads", "FILE", "ad network simulation settings, merged over data/Ads/AdsSimulation.json",
                    game::AdsComponents::UseSimulationFile);
    app::GameFlags game;
    app::GameFlags::AddFlags(commandLine, game);
    std::string error;
    if (!commandLine.Parse(argc, argv, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::HelpText("velmora", commandLine, app::Application::SceneNames(RegisterScenes)).c_str(), stdout);
        return 0;
    }
    if (engine::Status applied = game.Apply(options); !applied) {
        std::fprintf(stderr, "velmora: %s\n", applied.Failure().message.c_str());
        return 2;
    }
    app::ReplayRun replay(game.replay);
    // The recording is read before anything opens, so that a missing one is one line and no run.
    app::Application application(options, RegisterScenes, [&](std::string& reason) {
        engine::Status loaded = replay.Load(game.level.value_or(0));
        if (!loaded) reason = loaded.Failure().message;
        return static_cast<bool>(loaded);
    });
    if (!application.Start(error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 1;
    }
    // The scene's objects exist but have not started: the bootstrap loads the prepared profile on frame one.
    game.PrepareProfile();
    app::LevelTrace trace;
    if (!game.trace.empty()) {
        if (engine::Status opened = trace.Open(game.trace); !opened) {
            std::fprintf(stderr, "velmora: %s\n", opened.Failure().message.c_str());
            return 1;
        }
    }
    app::AutopilotRun autopilot(game.autopilot);
#ifdef __EMSCRIPTEN__
    app::WebPage page(application, autopilot);
#endif
    std::optional<int> headlessResult;
    app::RunFrames([&] {
        const bool running = application.Tick();
        trace.Sample(application.GetEngine());  // the last frame's state too
#ifdef __EMSCRIPTEN__
        page.AfterFrame();
#endif
        if (!running) return false;
        replay.Sample(application.GetEngine());
        const std::optional<int> result = autopilot.Sample(application.GetEngine());
        if (result && options.headless) headlessResult = result;
        return !headlessResult;
    });
    if (headlessResult) return *headlessResult;
    // A headless autopilot run that ends (--seconds) before a result has not proved the level.
    if (game.autopilot && options.headless) return 4;
    return application.ExitCode();
}
