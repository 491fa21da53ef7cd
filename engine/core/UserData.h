// Where user data lives: the XDG data directory of the app, overridable by --data-dir or VELMORA_USER_DATA_DIR.
#pragma once

#include <filesystem>

namespace engine {

class UserData {
public:
    // The folder for the store, the event log and screenshots; created on first use.
    [[nodiscard]] static const std::filesystem::path& Directory();
    // Overrides the folder (from --data-dir); takes precedence over the environment.
    static void SetDirectory(std::filesystem::path directory);
};

}  // namespace engine
