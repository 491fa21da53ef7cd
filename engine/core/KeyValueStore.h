// The key/value store on SQLite: strings, floats and integers; a set is durable when it returns. Only a file that
// SQLite finds damaged is ever set aside; a store that cannot be written now keeps its file, reads what it can and
// saves again once it can.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    struct Options {
        // For tools that only look: the file is never created, written or set aside.
        bool readOnly = false;
        // How long a statement waits for another process's lock before the store reports it.
        int busyTimeoutMs = 2000;
    };
    // The wait of a write that tries again to reopen a store that could not be written.
    static constexpr int RetryBusyTimeoutMs = 100;

    // What AddString did.
    enum class AddOutcome { Added, AlreadyStored, NotWritten };

    // Opens (or creates) the store file. A file SQLite reports as not a database or malformed is moved aside
    // under a name no earlier file has, with a log line, and a fresh store starts. Any other failure (busy,
    // locked, read-only, full, I/O) leaves the file as it is: the store reads it where it can, refuses writes
    // and says so in one log line; each later write tries again.
    explicit KeyValueStore(std::filesystem::path file);
    KeyValueStore(std::filesystem::path file, Options options);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The process-wide store in the user data folder ("prefs.sqlite"), opened on first use.
    static KeyValueStore& Default();
    // Closes the default store so the next Default() reopens it (tests change the user data folder).
    static void ResetDefault();

    // The value under `key` as text (a number as SQLite's text of it); nullopt when there is none. Fails when the
    // store cannot be read now, so "no value" is never guessed.
    [[nodiscard]] Result<std::optional<std::string>> Read(std::string_view key) const;
    // The conveniences below read a store that cannot be read now as empty.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;

    // Each returns false if nothing was written (logged once until writing works again).
    bool SetString(std::string_view key, std::string_view value);
    bool SetFloat(std::string_view key, float value);
    bool SetInt(std::string_view key, std::int64_t value);
    bool DeleteKey(std::string_view key);
    // Stores `value` only when `key` holds nothing, so a value this process never read is not replaced.
    AddOutcome AddString(std::string_view key, std::string_view value);
    // Puts a copy of the value under `from`, of whatever type, byte for byte under `to`. False when there is no
    // such value or nothing was written.
    bool CopyValue(std::string_view from, std::string_view to);

    // Whether the stored values could be read (a store without a file has none and reads as empty).
    [[nodiscard]] bool CanRead() const;
    // Why nothing can be written now ("database or disk is full", ...); empty while writing works.
    [[nodiscard]] const std::string& WriteProblem() const { return writeProblem; }
    [[nodiscard]] bool IsOpen() const { return db != nullptr; }
    [[nodiscard]] const std::filesystem::path& GetFile() const { return file; }
    // Where a damaged file was moved at open, if it was.
    [[nodiscard]] const std::optional<std::filesystem::path>& GetMovedAsideFile() const { return movedAside; }

private:
    struct Failure {
        int code;
        std::string message;
    };
    class Statement;

    void Open();
    [[nodiscard]] std::optional<Failure> OpenForWriting();
    [[nodiscard]] std::optional<Failure> OpenForReading();
    [[nodiscard]] std::optional<Failure> Connect(const std::string& name, int flags);
    [[nodiscard]] std::optional<Failure> KeepForeignTableAside();
    void Close();
    void SetAside(const Failure& damage);
    // True when writes can be tried: the connection is writable, or reopening it for writing worked now.
    bool Writable();
    // Runs one prepared write; on failure records the problem (one log line the first time).
    bool Run(Statement& statement, std::string_view what);
    void WriteFailed(const Failure& failure);
    void WriteWorked();
    bool Write(std::string_view key, int type, const std::string* text, const double* real, const std::int64_t* integer);

    std::filesystem::path file;
    Options options;
    int busyTimeoutMs;
    sqlite3* db = nullptr;
    bool writable = false;
    std::string writeProblem;
    std::optional<std::filesystem::path> movedAside;
};

}  // namespace engine
