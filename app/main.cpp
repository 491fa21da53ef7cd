// The velmora executable: parses the command line, starts a run and drives its frames.
#include <cstdio>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/demo/EngineDemo.h"
#include "game/ads/AdsComponents.h"
#include "game/ads/AdsTestBench.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/core/GarageScene.h"
#include "game/core/SplashScene.h"
#include "game/vehicle/DriveTestScene.h"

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
        std::fputs(commandLine.HelpText("velmora").c_str(), stdout);
        return 0;
    }
    // A run starts in SplashScene, the first scene the application finds registered.
    app::Application application(options, [](engine::SceneManager& scenes) {
        app::EngineDemo::Register(scenes);
        game::SplashScene::Register(scenes);
        game::GarageScene::Register(scenes);
        game::DriveTestScene::Register(scenes);
        game::AnalyticsComponents::Register();
        game::AdsTestBench::Register(scenes);
    });
    if (!application.Start(error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 1;
    }
    while (application.Tick()) {
    }
    return application.ExitCode();
}
