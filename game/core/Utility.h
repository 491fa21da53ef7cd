// Storing and loading the profile: Base64 of its [MS-NRBF] stream under the application identifier.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/nrbf/Result.h"
#include "game/core/PlayerModel.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class Utility {
public:
    // Serializes the profile and stores its Base64 text under the application identifier, replacing the
    // previous value. False (with a log line, the stored value as it was) when it cannot be written. The new
    // profile LoadGameData made in place of one it could not read or keep is stored only once nothing can be
    // lost: after that value has been kept, or when the key turns out to hold nothing.
    static bool SaveGameData(const PlayerModel& saveData);

    // The stored profile; without one, a new profile that shares the bootstrap's remote configuration record
    // (GameController's, when there is one), stored at once. A stored value that does not read back is kept
    // under BackupKey first, byte for byte, with a log line, and a new profile is made as on a first run. When
    // the store cannot be read now, or the unreadable value cannot be kept, the new profile plays unsaved.
    [[nodiscard]] static std::shared_ptr<PlayerModel> LoadGameData();

    // Why the profile is not being saved now, for a small notice on screen ("" while saving works).
    [[nodiscard]] static std::string SavingNotice();

    [[nodiscard]] static engine::nrbf::Result<std::vector<uint8_t>> ToByteArray(const PlayerModel& data);
    // The profile the stream holds; on any failure logs "exception: " and the reason, and returns null.
    [[nodiscard]] static std::shared_ptr<PlayerModel> FromByteArray(std::span<const uint8_t> array);
    // The same with the reason, for tools.
    [[nodiscard]] static engine::nrbf::Result<std::shared_ptr<PlayerModel>> ReadProfile(std::span<const uint8_t> array);

    // The player's control layout as a code: 1 steering wheel on the left, 2 on the right, 3 buttons on the left,
    // 4 on the right (the wheel or buttons base, plus 1 for the right-hand layout); 1 without a GameController.
    // Stored values outside the enumerations read as SteersWithWheel and ControlsOnRight take them.
    [[nodiscard]] static int GetControlType();

    // A key of `store` not in use, to keep a stored value under before it is replaced:
    // "<identifier>.<reason>-<UTC time as yyyymmddThhmmssZ>", with "-2", "-3", ... when that is taken. The game
    // uses the reason "unreadable" for a value it could not read.
    [[nodiscard]] static std::string BackupKey(const engine::KeyValueStore& store, const std::string& identifier,
                                               const std::string& reason = "unreadable");
};

}  // namespace game
