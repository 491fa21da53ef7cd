// What the executable was asked to do: window or headless, first scene, run length, frame rate, screenshots,
// sound recording, input script, user data folder, setting overrides. The engine's automation flags fill it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Result.h"

namespace app {

struct ScreenshotRequest {
    double time = 0.0;  // seconds of game time (the run's unscaled clock)
    std::filesystem::path file;
};

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string scene;                 // empty: the scene of build index 0, else "EngineDemo"
    std::optional<double> seconds;     // stop after this much game time
    std::optional<int> fps;            // fixed frame rate; headless runs default to 60
    std::vector<ScreenshotRequest> screenshots;
    std::filesystem::path script;
    std::filesystem::path dataDir;     // user data folder override
    std::filesystem::path audioOut;    // a WAV file of what the player would hear (headless runs)
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in command-line order
    int width = 1280;
    int height = 720;

    // The frame time of a fixed-rate run, or 0 for wall-clock frames (a window without --fps).
    [[nodiscard]] float FixedFrameSeconds() const;
    // The run ends once `seconds` have passed, or after the last screenshot of a headless run without them.
    [[nodiscard]] std::optional<double> EndTime() const;

    // Whether the flags make sense together (a screenshot after the run's end, a recording with a window); the
    // reason names the flags. Each flag's own value is checked as it is parsed.
    [[nodiscard]] engine::Status Check() const;

    // Adds the engine's flags, writing into `options` (which must outlive the parse).
    static void AddFlags(CommandLine& commandLine, AppOptions& options);
};

}  // namespace app
