// Parsing and applying the game's flags.
#include "app/GameFlags.h"

#include <string>

#include "app/AppOptions.h"
#include "game/core/GameController.h"
#include "game/core/LevelHelper.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"

namespace app {

// Registers four flags whose handlers write into one GameFlags, then turns the collected values
// into a run. Each handler checks only its own value; combinations wait for Apply, which must run
// after parsing so that the flags may come in either order. PrepareProfile then makes the stored
// profile fit the asked level. The handlers hold `flags` by reference, so that object has to live
// as long as the command line may be parsed.
void GameFlags::AddFlags(CommandLine& commandLine, GameFlags& flags) {
    commandLine.Add("--level", "N", "start MainScene on level N (1 to 49), creating the profile if needed",
                    [&flags](const std::string& value, std::string& error) {
                        int number = 0;
                        // `number` is compared only after ParseInteger succeeded, because || stops
                        // at the first true term: "7x" fails in the parser, "0" in the range test.
                        if (!ParseInteger(value, number) || number < 1 || number > game::LevelHelper::LevelCount) {
                            error = "'" + value + "' is not a level (1 to " + std::to_string(game::LevelHelper::LevelCount) + ")";
                            return false;
                        }
                        flags.level = number;
                        return true;
                    });
    commandLine.Add("--trace", "FILE", "write the scene, language and level state as JSON lines every 0.1 s of game time",
                    [&flags](const std::string& value, std::string& error) {
                        if (value.empty()) {
                            error = "needs a file";
                            return false;
                        }
                        flags.trace = value;
                        return true;
                    });
    commandLine.Add("--autopilot", "", "plan the level and drive it; headless, exit 0 once completed and stored",
                    [&flags](const std::string&, std::string&) {
                        flags.autopilot = true;
                        return true;
                    });
    commandLine.Add("--replay", "last|FILE", "watch the level's newest recording, or a recording's file, in the replay view",
                    [&flags](const std::string& value, std::string& error) {
                        if (value.empty()) {
                            error = "needs 'last' or a recording's file";
                            return false;
                        }
                        flags.replay = value;
                        return true;
                    });
}

engine::Status GameFlags::Apply(AppOptions& options) const {
    if (autopilot && !level) return engine::Error{"--autopilot drives a level: give --level N", std::nullopt};
    if (!replay.empty() && !level) return engine::Error{"--replay plays a recording of a level: give --level N", std::nullopt};
    if (!replay.empty() && autopilot) return engine::Error{"--replay watches a drive: leave out --autopilot", std::nullopt};
    // Without a level the options stay as they are, so --trace alone works with any scene.
    if (!level) return engine::Success();
    const std::string& mainScene = game::LocalConfig::sceneName[2];
    // Naming the main scene in --scene as well is accepted; only a different scene contradicts
    // --level.
    if (!options.scene.empty() && options.scene != mainScene) {
        return engine::Error{"--level plays in " + mainScene + ", not in --scene " + options.scene, std::nullopt};
    }
    options.scene = mainScene;
    return engine::Success();
}

void GameFlags::PrepareProfile() const {
    if (!level) return;
    const std::shared_ptr<game::PlayerModel> player = game::Utility::LoadGameData();
    game::GameController::MergeLevels(*player);
    // The number needs no check here, as the --level handler stored it only after its range test.
    player->currentLevel = *level;
    player->UnlockLevel(*level);
    game::Utility::SaveGameData(*player);
}

}  // namespace app
