// Where user data lives: the XDG data directory of the app, overridable by --data-dir or VELMORA_USER_DATA_DIR.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

class UserData {
public:
    // The folder for the store, the event log and screenshots; created on first use.
    [[nodiscard]] static const std::filesystem::path& Directory();
    // Overrides the folder (from --data-dir); takes precedence over the environment.
    static void SetDirectory(std::filesystem::path directory);

    // Writers call it after changing a file in the folder (a store write, a log line), so a platform that keeps
    // the folder elsewhere can copy it there: the browser build syncs it to IndexedDB. Does nothing without a hook.
    static void NotifyChanged();
    // The platform's reaction to NotifyChanged (null: none). It runs on the writer's thread.
    static void SetChangeHook(std::function<void()> hook);
};

}  // namespace engine
