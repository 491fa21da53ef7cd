// The game's automation flags, added to the engine's: --level N starts MainScene on level N (creating the
// profile if needed), --trace FILE writes the level's state as JSON lines every 0.1 s of game time, --autopilot
// plans and drives the level, --replay last|FILE watches a recording of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Result.h"

namespace app {

struct AppOptions;

struct GameFlags {
    std::optional<int> level;
    std::filesystem::path trace;
    bool autopilot = false;
    std::string replay;  // "last" or a recording's file

    static void AddFlags(CommandLine& commandLine, GameFlags& flags);
    // Points the run at MainScene when a level was asked for; refuses --level with another --scene, and
    // --autopilot or --replay without --level.
    [[nodiscard]] engine::Status Apply(AppOptions& options) const;
    // Before the first frame (the user data folder is set): the stored profile, or a new one, made to play the
    // asked level, and saved, so the level scene's bootstrap loads it.
    void PrepareProfile() const;
};

}  // namespace app
