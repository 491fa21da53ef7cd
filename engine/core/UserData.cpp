// Resolution of the user data folder.
#include "engine/core/UserData.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Works out the user data folder and passes change notices to a hook. An explicit directory wins
// over DefaultDirectory, and the choice is made anew on each Directory call, so a later
// SetDirectory takes effect. The override and the hook are shared statics without a lock.
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> directory;
    return directory;
}

std::function<void()>& ChangeHook() {
    static std::function<void()> hook;
    return hook;
}

// The first non-empty variable wins; an empty one counts as unset. Only VELMORA_USER_DATA_DIR is
// used as it stands, without a "velmora" subfolder.
std::filesystem::path DefaultDirectory() {
    if (const char* fromEnvironment = std::getenv("VELMORA_USER_DATA_DIR"); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "velmora";
    }
    return std::filesystem::temp_directory_path() / "velmora";
}

}  // namespace

const std::filesystem::path& UserData::Directory() {
    // Returned by reference and reassigned on each call, so copy the path to keep it.
    static std::filesystem::path resolved;
    resolved = Override() ? *Override() : DefaultDirectory();
    std::error_code error;
    // The error_code form reports failure without throwing; the path is returned even then.
    std::filesystem::create_directories(resolved, error);
    if (error) Log::Error("cannot create user data folder " + resolved.string() + ": " + error.message());
    return resolved;
}

void UserData::SetDirectory(std::filesystem::path directory) { Override() = std::move(directory); }

void UserData::NotifyChanged() {
    // Calling an empty std::function would throw.
    if (ChangeHook()) ChangeHook()();
}

void UserData::SetChangeHook(std::function<void()> hook) { ChangeHook() = std::move(hook); }

}  // namespace engine
