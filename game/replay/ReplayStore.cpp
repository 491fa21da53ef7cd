// The last attempt and the best run of each level, as files in the user data folder.
#include "game/replay/ReplayStore.h"

#include <string>

#include "engine/core/UserData.h"
#include "game/replay/RecordingFile.h"

namespace game::replay {

// Maps each level to two files and decides which of them an attempt overwrites. Save writes the
// last attempt first, then compares a completed one with the best read back from disk, so nothing
// is held in memory between calls.
std::filesystem::path ReplayStore::Folder() { return engine::UserData::Directory() / "Replays"; }

std::filesystem::path ReplayStore::LastPath(int level) {
    return Folder() / ("Lv " + std::to_string(level) + " last.vmrp");
}

std::filesystem::path ReplayStore::BestPath(int level) {
    return Folder() / ("Lv " + std::to_string(level) + " best.vmrp");
}

bool ReplayStore::IsBetter(const AttemptRecording& candidate, const AttemptRecording& best) {
    if (!candidate.completed) return false;
    if (!best.completed) return true;
    // Hits left outrank time: 3 hits in 90 s beat 2 in 60 s. When both are equal the result is
    // false, so a tie keeps the earlier run.
    if (candidate.hitsLeft != best.hitsLeft) return candidate.hitsLeft > best.hitsLeft;
    return candidate.levelTime < best.levelTime;
}

engine::Status ReplayStore::Save(const AttemptRecording& recording) {
    engine::Status last = WriteRecording(LastPath(recording.level), recording);
    if (!recording.completed) return last;
    const engine::Result<AttemptRecording> best = LoadBest(recording.level);
    if (best.Ok() && !IsBetter(recording, best.Get())) return last;
    engine::Status kept = WriteRecording(BestPath(recording.level), recording);
    // The best run is written even if the first write failed, and the first write's error is the
    // one reported.
    return last.Ok() ? std::move(kept) : std::move(last);
}

engine::Result<AttemptRecording> ReplayStore::LoadLast(int level) { return ReadRecording(LastPath(level)); }

engine::Result<AttemptRecording> ReplayStore::LoadBest(int level) { return ReadRecording(BestPath(level)); }

}  // namespace game::replay
