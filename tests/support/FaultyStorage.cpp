// The fault layer: an SQLite VFS that forwards to the default one and fails where the chosen fault would.
#include "tests/support/FaultyStorage.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace testsupport {
namespace {

// Puts an SQLite VFS in front of the default one and turns a chosen fault into the result codes
// SQLite would see. FaultyStorage registers it as the default, so connections opened afterwards
// get a File from Open, whose calls go through kMethods to the real file unless the fault in force
// stops them. That fault is one process-wide variable read at the moment of a call, without
// locking, so a change also reaches files already open. OtherProcess is a separate connection for
// raw SQL and for holding locks against the store under test.
StorageFault active = StorageFault::None;
sqlite3_vfs* underlying = nullptr;

// Our file: the methods below, then the underlying VFS's own file object.
struct File {
    // Must stay the first member: SQLite passes this object around as a sqlite3_file*, and the
    // casts back to File* rely on both sharing one address.
    sqlite3_file base;
    sqlite3_file* real;
    char path[512];
};

bool Exists(const char* path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Closing, like locking, has no fault branch, so a connection can still shut down and release the
// real file while a fault is in force.
int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (active == StorageFault::DeviceFails) return SQLITE_IOERR_READ;
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Refused whatever the offset, so even overwriting bytes that already have room fails; reads,
    // truncation and syncing still pass.
    if (active == StorageFault::DiskFull) return SQLITE_FULL;
    if (active == StorageFault::DeviceFails) return SQLITE_IOERR_WRITE;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (active == StorageFault::DeviceFails) return SQLITE_IOERR_TRUNCATE;
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    if (active == StorageFault::DeviceFails) return SQLITE_IOERR_FSYNC;
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (active == StorageFault::DeviceFails) return SQLITE_IOERR_FSTAT;
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }

// The WAL index (-shm) is made and grown by the underlying layer itself, so its faults are decided here.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    if (active == StorageFault::DeviceFails) return SQLITE_IOERR_SHMMAP;
    if (active == StorageFault::ReadOnlyFolder &&
        !Exists((std::string(reinterpret_cast<File*>(file)->path) + "-shm").c_str())) {
        return SQLITE_CANTOPEN;
    }
    if (active == StorageFault::DiskFull && extend) {
        // Mapping what exists works; growing does not.
        const int rc = Real(file)->pMethods->xShmMap(Real(file), region, size, 0, mapped);
        // Asked not to extend, the underlying layer answers OK with a null pointer for a region
        // that does not exist yet; that is the growth a full disk would refuse, so it becomes an
        // error.
        if (rc == SQLITE_OK && *mapped == nullptr) return SQLITE_IOERR_SHMSIZE;
        return rc;
    }
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, mapped);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    // Unmapping with the flag set would remove the -shm file, which a read-only folder forbids;
    // the mapping itself is still dropped.
    if (active == StorageFault::ReadOnlyFolder) deleteFlag = 0;
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2 includes the shared-memory methods WAL needs but not memory-mapped fetches, hence the
// two nulls at the end; page reads therefore come through Read, where they can fail.
const sqlite3_io_methods kMethods = {
    2,        Close,     Read,       Write,         Truncate,   Sync,         FileSize,   Lock,  Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    nullptr,  nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose after a failed open if this is set, so it stays null until the real file
    // is open; the early CANTOPEN return depends on it.
    ours->base.pMethods = nullptr;
    // The real file object lives in the same allocation, right behind ours; Install makes szOsFile
    // large enough for both.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->path[0] = '\0';
    if (name) std::strncpy(ours->path, name, sizeof ours->path - 1);
    ours->path[sizeof ours->path - 1] = '\0';
    // Only creation is refused: a file that exists opens normally, and temporary files, which come
    // without a name, pass.
    if (active == StorageFault::ReadOnlyFolder && name && (flags & SQLITE_OPEN_CREATE) && !Exists(name)) {
        return SQLITE_CANTOPEN;
    }
    // Limited to the main database, so journal and WAL files keep the flags they came with. The
    // check happens at open, so a database opened before the fault was set stays writable.
    if (active == StorageFault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        // What the usual layer does when the file may not be written: it opens it for reading and says so.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = underlying->xOpen(underlying, name, ours->real, flags, outFlags);
    if (rc == SQLITE_OK) ours->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    if (active == StorageFault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
    return underlying->xDelete(underlying, name, syncDirectory);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return underlying->xAccess(underlying, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return underlying->xFullPathname(underlying, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return underlying->xDlOpen(underlying, name); }
void DlError(sqlite3_vfs*, int size, char* out) { underlying->xDlError(underlying, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return underlying->xDlSym(underlying, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { underlying->xDlClose(underlying, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return underlying->xRandomness(underlying, size, out); }
// Lock waits return at once: a busy timeout is counted in SQLite's own steps, not by the clock.
int Sleep(sqlite3_vfs*, int microseconds) { return microseconds; }
int CurrentTime(sqlite3_vfs*, double* now) { return underlying->xCurrentTime(underlying, now); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return underlying->xGetLastError(underlying, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return underlying->xCurrentTimeInt64(underlying, now); }

sqlite3_vfs vfs{};

void Install() {
    // The lookup must happen once and before our layer is registered: found later, the default
    // would be this very VFS and its calls would forward to themselves without end.
    if (underlying) return;
    underlying = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + underlying->szOsFile;
    vfs.mxPathname = underlying->mxPathname;
    vfs.zName = "velmora-faults";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
}

}  // namespace

FaultyStorage::FaultyStorage(StorageFault fault) {
    Install();
    // The 1 makes it the default VFS. Connections opened before this keep the VFS they started
    // with and see no faults.
    sqlite3_vfs_register(&vfs, 1);
    active = fault;
}

FaultyStorage::~FaultyStorage() {
    // Connections still open keep using this VFS object after it is unregistered, so clearing the
    // fault lets them go on and close normally.
    active = StorageFault::None;
    sqlite3_vfs_unregister(&vfs);
}

void FaultyStorage::Set(StorageFault fault) { active = fault; }

// Opens through whatever VFS is the default at that moment, so with a FaultyStorage alive its
// faults apply to this connection too.
OtherProcess::OtherProcess(const std::filesystem::path& storeFile) : file(storeFile) { sqlite3_open(file.c_str(), &db); }

OtherProcess::~OtherProcess() {
    ReleaseLock();
    sqlite3_close(db);
}

std::string OtherProcess::Run(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = rc == SQLITE_OK ? "" : (message ? message : "failed");
    sqlite3_free(message);
    return text;
}

// For example, a row of type 0 holding the text 'x' reads "0 text 78": typeof() shows how SQLite
// stored the value and hex() makes binary content printable.
std::string OtherProcess::Row(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, typeof(value), hex(value) FROM kv WHERE key = ?1;", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string row = "none";
    if (sqlite3_step(statement) == SQLITE_ROW) {
        row = std::to_string(sqlite3_column_int(statement, 0)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    }
    sqlite3_finalize(statement);
    return row;
}

bool OtherProcess::HoldLock(bool everything) {
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; exclusive locking mode,
    // set before the transaction starts, shuts them out too.
    const std::string mode = everything ? "PRAGMA locking_mode=EXCLUSIVE;" : "";
    // A write that is never committed keeps the lock until ReleaseLock.
    holding =
        Run(mode + "BEGIN EXCLUSIVE; INSERT INTO kv (key, type, value) VALUES ('held by another process', 0, 'x');") == "";
    return holding;
}

void OtherProcess::ReleaseLock() {
    // Makes a second call, such as the destructor's after a test released the lock itself, do
    // nothing.
    if (!holding) return;
    // A connection in exclusive locking mode lets go of the file only when it closes, as a process would.
    Run("ROLLBACK;");
    sqlite3_close(db);
    sqlite3_open(file.c_str(), &db);
    holding = false;
}

}  // namespace testsupport
