// Where recordings live: the user data folder's "Replays/", one file per level for the last attempt and one for
// the best completed run. Files of their own, so the stored profile never changes and an old build ignores them.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "game/replay/AttemptRecording.h"

namespace game::replay {

class ReplayStore {
public:
    // "<user data>/Replays/Lv <level> last.vmrp" and "... best.vmrp".
    [[nodiscard]] static std::filesystem::path Folder();
    [[nodiscard]] static std::filesystem::path LastPath(int level);
    [[nodiscard]] static std::filesystem::path BestPath(int level);

    // Whether `candidate` should replace `best` as the best run: it is completed, and `best` is not, or it has
    // more hits left, or as many and a shorter level time.
    [[nodiscard]] static bool IsBetter(const AttemptRecording& candidate, const AttemptRecording& best);

    // Keeps `recording` as its level's last attempt, and as its best run when it is completed and better than the
    // best kept (a best that cannot be read is replaced). A failed or abandoned attempt is never the best.
    [[nodiscard]] static engine::Status Save(const AttemptRecording& recording);
    [[nodiscard]] static engine::Result<AttemptRecording> LoadLast(int level);
    [[nodiscard]] static engine::Result<AttemptRecording> LoadBest(int level);
};

}  // namespace game::replay
