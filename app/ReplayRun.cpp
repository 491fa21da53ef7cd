// Opening a recording from the command line.
#include "app/ReplayRun.h"

#include "engine/core/GameObject.h"
#include "game/level/LevelController.h"
#include "game/level/pupReplay.h"
#include "game/replay/RecordingFile.h"
#include "game/replay/ReplayStore.h"

namespace app {

// Turns the flag's text into a loaded recording and hands it to the level's replay view. Load
// comes first: it resolves "last" or a path, and fills `recording` only when the file exists, can
// be read and belongs to the asked level. Sample then waits, frame by frame, for the level with
// its car and view, and opens it once.
engine::Status ReplayRun::Load(int level) {
    if (!IsAsked()) return engine::Success();
    const bool last = asked == "last";
    const std::filesystem::path file = last ? game::replay::ReplayStore::LastPath(level) : std::filesystem::path(asked);
    std::error_code ignored;
    // This overload reports errors through its argument instead of throwing, so a path that cannot
    // be examined is answered like a missing file.
    if (!std::filesystem::exists(file, ignored)) {
        return engine::Error{last ? "--replay last: level " + std::to_string(level) + " has no recording yet (play it once)"
                                  : "--replay: no file '" + file.string() + "'",
                             std::nullopt};
    }
    engine::Result<game::replay::AttemptRecording> read = game::replay::ReadRecording(file);
    if (!read) return engine::Error{"--replay: " + read.Failure().message, std::nullopt};
    if (read.Get().level != level) {
        return engine::Error{"--replay: '" + file.string() + "' is a recording of level " + std::to_string(read.Get().level) +
                                 ", not of --level " + std::to_string(level),
                             std::nullopt};
    }
    recording = std::make_shared<const game::replay::AttemptRecording>(read.Take());
    return engine::Success();
}

void ReplayRun::Sample(engine::Engine&) {
    if (opened || !recording) return;
    game::LevelController* level = game::LevelController::Instance();
    if (!level || !level->Car || !level->Replay) return;
    // Set before the view is looked up, so the attempt is not repeated on later frames even when
    // no view is found.
    opened = true;
    if (game::pupReplay* view = game::pupReplay::Of(level->Replay.Get())) {
        view->Open(recording, game::pupReplay::From::None, game::pupReplay::Mode::Full);
    }
}

}  // namespace app
