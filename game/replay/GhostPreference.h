// Whether the best run's ghost drives beside the player: a preference of its own in the key/value store
// ("Replay.Ghost", 1 or 0, on when never set), so the stored profile stays as it is.
#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace game::replay {

class GhostPreference {
public:
    static constexpr std::string_view Key = "Replay.Ghost";

    [[nodiscard]] static bool Shown();
    // Stores the choice and announces it (also when the store could not write it, so the level follows at once).
    static void SetShown(bool shown);

    // Raised by SetShown with the new choice; the ghost in a level listens.
    static engine::Event<bool> Changed;
};

}  // namespace game::replay
