// The key/value store on SQLite: strings, floats and integers; a set is durable when it returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // Opens (or creates) the store file. A file that cannot be opened or is corrupt is moved aside under a
    // dated name and a fresh store is created, with a log line; nothing is silently destroyed.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The process-wide store in the user data folder ("prefs.sqlite"), opened on first use.
    static KeyValueStore& Default();
    // Closes the default store so the next Default() reopens it (tests change the user data folder).
    static void ResetDefault();

    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    // Each returns false (with a log line) if the value could not be written.
    bool SetString(std::string_view key, std::string_view value);
    bool SetFloat(std::string_view key, float value);
    bool SetInt(std::string_view key, std::int64_t value);
    bool DeleteKey(std::string_view key);

    [[nodiscard]] bool IsOpen() const { return db != nullptr; }
    [[nodiscard]] const std::filesystem::path& GetFile() const { return file; }
    // Where a corrupt file was moved at open, if it was.
    [[nodiscard]] const std::optional<std::filesystem::path>& GetMovedAsideFile() const { return movedAside; }

private:
    bool Open();
    void MoveAside(const std::string& reason);
    bool Write(std::string_view key, int type, const std::string* text, const double* real, const std::int64_t* integer);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::optional<std::filesystem::path> movedAside;
};

}  // namespace engine
