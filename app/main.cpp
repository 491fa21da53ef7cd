// The velmora executable: parses the command line, starts a run and drives its frames.
#include <cstdio>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/HelpText.h"
#include "app/demo/EngineDemo.h"
#include "dev/DriveTestScene.h"
#include "dev/GarageScene.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsComponents.h"
#include "dev/AdsTestBench.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/audio/AudioComponents.h"
#include "game/core/SplashScene.h"
#include "game/ui/SettingsDemoScene.h"

namespace {

// Every scene a run may start in or load later; a run starts in SplashScene.
void RegisterScenes(engine::SceneManager& scenes) {
    app::EngineDemo::Register(scenes);
    // SplashScene's file holds the AudioController, whose module sits above the scene's own.
    game::AudioComponents::Register();
    game::SplashScene::Register(scenes);
    dev::GarageScene::Register(scenes);
    dev::DriveTestScene::Register(scenes);
    game::AnalyticsComponents::Register();
    dev::AdsTestBench::Register(scenes);
    game::SettingsDemoScene::Register(scenes);
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    app::CommandLine commandLine;
    app::AppOptions::AddFlags(commandLine, options);
    commandLine.Add("--ads", "FILE", "ad network simulation settings, merged over data/Ads/AdsSimulation.json",
                    game::AdsComponents::UseSimulationFile);
    std::string error;
    if (!commandLine.Parse(argc, argv, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::HelpText("velmora", commandLine, app::Application::SceneNames(RegisterScenes)).c_str(), stdout);
        return 0;
    }
    app::Application application(options, RegisterScenes);
    if (!application.Start(error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 1;
    }
    while (application.Tick()) {
    }
    return application.ExitCode();
}
