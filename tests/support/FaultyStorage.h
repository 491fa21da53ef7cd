// Storage faults for store tests: an SQLite file layer over the usual one that fails the way a full disk, a
// read-only folder or file, or a failing device does. Tests run as root, where permissions deny nothing, and
// cannot mount a small file system, so these conditions are made here instead.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace testsupport {

enum class StorageFault {
    None,
    // Writes fail with SQLITE_FULL and the WAL index cannot grow, as on a full file system.
    DiskFull,
    // New files (journal, WAL, WAL index) cannot be made and none can be removed; existing files stay writable.
    ReadOnlyFolder,
    // The database file opens for reading only, as one the user may not write.
    ReadOnlyFile,
    // Every read and write fails with an I/O error.
    DeviceFails,
};

// While alive, every SQLite connection of the process goes through the fault layer with `fault` in force. The
// layer also makes SQLite's waits for a lock return at once, so a test of a lock held elsewhere waits the
// store's full busy timeout without taking that long. Main thread only; one at a time.
class FaultyStorage {
public:
    explicit FaultyStorage(StorageFault fault = StorageFault::None);
    ~FaultyStorage();
    FaultyStorage(const FaultyStorage&) = delete;
    FaultyStorage& operator=(const FaultyStorage&) = delete;

    void Set(StorageFault fault);
};

// A connection to a store file of its own, as another process would have: raw SQL, and holding its locks.
class OtherProcess {
public:
    explicit OtherProcess(const std::filesystem::path& file);
    ~OtherProcess();
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Runs SQL; the error message when it fails, "" when it worked.
    std::string Run(const std::string& sql);
    // "<type> <storage class> <hex bytes>" of the kv row under `key`, or "none".
    std::string Row(const std::string& key);
    // Starts a write and holds it: with `everything`, as SQLite's exclusive locking mode does, so the file cannot
    // even be read; otherwise only writes wait. False when the lock could not be taken.
    bool HoldLock(bool everything);
    void ReleaseLock();

private:
    std::filesystem::path file;
    sqlite3* db = nullptr;
    bool holding = false;
};

}  // namespace testsupport
