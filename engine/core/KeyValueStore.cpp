// SQLite-backed store: one table of typed values, WAL journal with full sync so each set survives a crash. What
// SQLite reports decides what happens to the file: damage sets it aside, anything else leaves it alone.
#include "engine/core/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/UserData.h"

namespace engine {
namespace {

// Keeps one SQLite connection per store and tracks whether it is absent, reading or writable.
// Unless the store is read-only, Open tries a writing connection first and falls back to a reading
// one; Connect closes the previous handle each time. A write first passes through Writable, which
// may replace `db`, then prepares its Statement and hands it to Run, which keeps `writeProblem` up
// to date. Getters use the connection that is there and do not reopen it. These type numbers are
// stored in the file and repeated as literals in the SQL below, so they must not change.
enum ValueType { kString = 0, kFloat = 1, kInt = 2 };

std::unique_ptr<KeyValueStore>& DefaultStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// UTC to the second. Two calls within one second give the same text, so FreeName has to keep the
// names apart.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Only these mean the file itself is bad; busy, locked, read-only, full and I/O errors say nothing about it.
bool IsDamage(int code) {
    // SQLite keeps the primary code in the low byte of an extended one, and Connect turns extended
    // codes on. SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A lock makes Open skip its reading attempt and OpenForReading skip its immutable one.
// SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY.
bool IsLock(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// An error while looking counts as absent instead of throwing.
bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Whether the write-ahead log beside `file` holds no changes (none, empty, or its header only).
bool WalIsEmpty(const std::filesystem::path& file) {
    constexpr std::uintmax_t HeaderSize = 32;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file.string() + "-wal", error);
    // A failed size query counts as empty only when no log is found; one that is there but cannot
    // be measured is taken to hold changes. A size of 32 passes, 33 does not.
    return error ? !Exists(file.string() + "-wal") : size <= HeaderSize;
}

// "<base>", or "<base>-2", "-3", ... : the first name that neither a file nor its -wal or -shm companion has.
std::filesystem::path FreeName(const std::string& base) {
    // The companions count because SQLite pairs them with a database by name: a moved file must
    // not land beside another one's log. With base and base-2 taken, the result is base-3.
    std::string name = base;
    for (int attempt = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); ++attempt) {
        name = base + "-" + std::to_string(attempt);
    }
    return name;
}

// An SQLite file URI for a path, so URI parameters can be added.
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    // Bytes outside the plain set are percent-encoded, or a '?' or '#' in a folder name would end
    // the path early. A space becomes %20. The byte must be unsigned: 0xC3 has to print as %C3,
    // not as a sign-extended number that overflows the four characters.
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            uri += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

}  // namespace

// A prepared statement that finalises itself; a statement that did not prepare says why.
class KeyValueStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            // The text is copied at once, as the next call on the connection may overwrite it.
            // `statement` stays null, and SQLite answers a bind or step on null with an error
            // code, so getters that do not look at `failure` still end at their fallback.
            failure = Failure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        }
    }
    // Has to run before Close, because sqlite3_close refuses a connection with unfinalised
    // statements. Finalising null does nothing.
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement; }
    explicit operator bool() const { return statement != nullptr; }
    void Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
        // The explicit size is needed because a view has no terminating zero.
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    std::optional<Failure> failure;

private:
    sqlite3_stmt* statement = nullptr;
};

KeyValueStore::KeyValueStore(std::filesystem::path path) : KeyValueStore(std::move(path), Options{}) {}

// `busyTimeoutMs` is the wait Connect applies now; Writable lowers it for a retry and restores it
// from `options`.
KeyValueStore::KeyValueStore(std::filesystem::path path, Options storeOptions)
    : file(std::move(path)), options(storeOptions), busyTimeoutMs(storeOptions.busyTimeoutMs) {
    Open();
}

KeyValueStore::~KeyValueStore() { Close(); }

KeyValueStore& KeyValueStore::Default() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<KeyValueStore>(UserData::Directory() / "prefs.sqlite");
    return *store;
}

// References obtained from Default() before this call dangle afterwards.
void KeyValueStore::ResetDefault() { DefaultStore().reset(); }

// Ends in one of three states: writable, reading only, or no connection. Whenever it ends without
// a writable connection, `writeProblem` holds the reason.
void KeyValueStore::Open() {
    const std::string name = "key/value store " + file.string();
    if (options.readOnly) {
        writeProblem = "opened for reading only";
        // Nothing is opened for a missing file; CanRead then reports true and lookups find no
        // values.
        if (!Exists(file)) return;
        if (auto failure = OpenForReading()) {
            Log::Error(name + " cannot be read (" + failure->message + "); it is left as it is");
        }
        return;
    }
    std::optional<Failure> failure = OpenForWriting();
    if (failure && IsDamage(failure->code)) {
        SetAside(*failure);
        // `movedAside` is set only if the rename worked. Without that check the second try would
        // open the same damaged file again.
        if (movedAside) failure = OpenForWriting();
    }
    if (!failure) return;
    // SetAside may already have stored why the file could not be moved, which says more than the
    // damage itself.
    if (writeProblem.empty()) writeProblem = failure->message;
    // A lock that kept the writing connection from reading keeps a reading one out too: no second wait for it.
    std::optional<Failure> reading;
    if (Exists(file)) reading = IsLock(failure->code) ? failure : OpenForReading();
    // The writing attempt can stop on another problem before its checks reach the damage, so
    // reading may be the first to find it. After the move the store reads as empty, and the next
    // write creates the new file.
    if (reading && IsDamage(reading->code) && !movedAside) SetAside(*reading);
    Log::Error(name + " cannot be written now (" + writeProblem + ")" +
               (CanRead() ? "" : " nor read (" + reading->message + ")") +
               "; the file is left as it is and nothing is saved until it can be written");
}

// Opening alone proves little: SQLite reads the file lazily, so a file that is no database passes
// here and fails at the caller's first statement.
std::optional<KeyValueStore::Failure> KeyValueStore::Connect(const std::string& name, int flags) {
    Close();
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle that owns the error text and must be closed,
        // so the failure is copied before Close. The handle is null only when SQLite could not
        // allocate it.
        Failure failure{db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN,
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(SQLITE_CANTOPEN)};
        Close();
        return failure;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return std::nullopt;
}

// `writable` becomes true only after every check has passed; any failure closes the connection
// again. The folder error is ignored because a folder that is really missing makes Connect fail.
std::optional<KeyValueStore::Failure> KeyValueStore::OpenForWriting() {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    auto failure = Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const auto check = [&]() -> std::optional<Failure> {
        // A damaged file shows here: the header check at the first read, then the quick check.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
        if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Failure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        }
        // SQLite opens a file it may not write for reading without saying so.
        if (sqlite3_db_readonly(db, "main") == 1) return Failure{SQLITE_READONLY, "the file is read-only"};
        // Comes after the read-only check, as it may rename a table. CREATE TABLE IF NOT EXISTS
        // accepts any table called kv, whatever its columns, so the columns are checked here.
        if (auto foreign = KeepForeignTableAside()) return foreign;
        Statement quick(db, "PRAGMA quick_check;");
        if (quick.failure) return quick.failure;
        const int step = sqlite3_step(quick.get());
        if (step != SQLITE_ROW) return Failure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quick.get(), 0));
        // A sound file gives the single row "ok"; otherwise the first row describes a problem. The
        // step itself succeeds either way, so the damage code is supplied here for IsDamage to
        // recognise.
        if (!verdict || std::string_view(verdict) != "ok") {
            return Failure{SQLITE_CORRUPT, std::string("quick check: ") + (verdict ? verdict : "no verdict")};
        }
        return std::nullopt;
    };
    if (!failure) failure = check();
    if (failure) {
        Close();
        return failure;
    }
    writable = true;
    return std::nullopt;
}

// Tries an ordinary read-only connection, then an immutable one. On success `db` is open but
// `writable` stays false, so the next write still tries to reopen.
std::optional<KeyValueStore::Failure> KeyValueStore::OpenForReading() {
    const auto probe = [&]() -> std::optional<Failure> {
        Statement quick(db, "PRAGMA quick_check;");
        if (quick.failure) return quick.failure;
        if (sqlite3_step(quick.get()) != SQLITE_ROW) return Failure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quick.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") return Failure{SQLITE_CORRUPT, "quick check failed"};
        return std::nullopt;
    };
    std::optional<Failure> failure = Connect(file.string(), SQLITE_OPEN_READONLY);
    if (!failure) failure = probe();
    if (!failure) return std::nullopt;
    Close();
    // A reader needs a WAL index, which a folder we may not write or a full disk has no room for. With no WAL
    // frames beside it the database file holds every value, so it can then be read as an unchanging file; not
    // while another process holds a lock, as it may be changing the file.
    if (!IsLock(failure->code) && !IsDamage(failure->code) && WalIsEmpty(file)) {
        // With immutable=1 SQLite takes no locks and ignores the log, so changes still in the log
        // would be missed; hence the WalIsEmpty condition.
        std::optional<Failure> immutable =
            Connect(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (!immutable) immutable = probe();
        if (!immutable) return std::nullopt;
        Close();
    }
    // The first attempt's failure is returned even if the immutable one failed differently.
    return failure;
}

// Accepts a table that has key, type and value, extra columns included. Otherwise it renames that
// table and creates an empty kv in its place.
std::optional<KeyValueStore::Failure> KeyValueStore::KeepForeignTableAside() {
    std::set<std::string> columns;
    {
        // The inner block finalises this query before the table it describes is renamed. `pk` is 0
        // for a column outside the primary key, so a kv whose `key` is an ordinary column lacks
        // "key" in the set and counts as foreign.
        Statement info(db, "SELECT name, pk FROM pragma_table_info('kv');");
        if (info.failure) return info.failure;
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
            // The upserts need `key` to be the primary key.
            if (column != "key" || sqlite3_column_int(info.get(), 1) == 1) columns.insert(column);
        }
    }
    if (columns.count("key") && columns.count("type") && columns.count("value")) return std::nullopt;

    // Another program's table of that name: kept whole under a free name, ours made beside it.
    std::string aside = "kv_set_aside";
    for (int attempt = 2;; ++attempt) {
        Statement taken(db, "SELECT 1 FROM sqlite_master WHERE name = ?1;");
        taken.Bind(1, aside);
        // Anything but a row ends the search, so a failing query cannot loop forever; the rename
        // then reports the trouble. Names run kv_set_aside, kv_set_aside_2, kv_set_aside_3.
        if (sqlite3_step(taken.get()) != SQLITE_ROW) break;
        aside = "kv_set_aside_" + std::to_string(attempt);
    }
    // One transaction, so a crash between the two steps cannot leave the file without a kv table.
    // IMMEDIATE takes the write lock before anything changes.
    const std::string sql = "BEGIN IMMEDIATE; ALTER TABLE kv RENAME TO \"" + aside +
                            "\"; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value); COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // sqlite3_exec stops at the first error and may leave the transaction open. The failure is
        // copied first because ROLLBACK replaces the connection's error.
        Failure failure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        return failure;
    }
    Log::Error("key/value store " + file.string() + ": its table 'kv' is not ours; kept it as '" + aside +
               "' and started an empty one");
    return std::nullopt;
}

void KeyValueStore::Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
    writable = false;
}

// The connection must be closed before its file is renamed. If the rename fails, nothing has moved
// and `movedAside` stays empty.
void KeyValueStore::SetAside(const Failure& damage) {
    Close();
    const std::filesystem::path target = FreeName(file.string() + ".corrupt-" + Timestamp());
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error) {
        writeProblem = "the file is damaged (" + damage.message + ") and cannot be moved aside: " + error.message();
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        // The log and index follow under the same new base name, so they stay paired with the
        // damaged database and are not picked up by the fresh one.
        if (Exists(file.string() + suffix)) std::filesystem::rename(file.string() + suffix, target.string() + suffix, ignored);
    }
    movedAside = target;
    Log::Error("key/value store " + file.string() + " is damaged (" + damage.message + "); moved aside to " +
               target.string() + " and started a fresh one");
}

// False only when a file is there but no connection could be opened on it. That separates "no
// values" from "values unknown".
bool KeyValueStore::CanRead() const { return db != nullptr || !Exists(file); }

// Call this before preparing a statement: a retry closes `db` and opens another. A failed write
// does not clear `writable`, so the next one reuses the connection. Damage found by a retry is
// recorded in `writeProblem`, but the file is not moved.
bool KeyValueStore::Writable() {
    if (!VELMORA_ASSERT(!options.readOnly, "a write to a key/value store opened for reading only")) return false;
    if (writable) return true;
    // A retry does not wait the full busy timeout (twice, with the reading reopen): the lock that stopped the
    // store is most likely still held, and the game waits on this.
    busyTimeoutMs = std::min(options.busyTimeoutMs, RetryBusyTimeoutMs);
    const std::optional<Failure> failure = OpenForWriting();
    if (!failure) {
        busyTimeoutMs = options.busyTimeoutMs;
        // Connect gave this connection the short wait, at most 100 ms; later statements get the
        // configured one, 2000 ms by default.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        return true;
    }
    // Still not: go on reading as before.
    writeProblem = failure->message;
    if (Exists(file)) (void)OpenForReading();
    busyTimeoutMs = options.busyTimeoutMs;
    return false;
}

// SQLITE_DONE is the success code because these writes return no rows. Each runs outside an
// explicit transaction, so it is committed by then. Listeners are notified even if no row changed,
// as when deleting an absent key.
bool KeyValueStore::Run(Statement& statement, std::string_view what) {
    if (statement.failure) {
        WriteFailed(*statement.failure);
        return false;
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        WriteFailed(Failure{sqlite3_extended_errcode(db), "writing '" + std::string(what) + "': " + sqlite3_errmsg(db)});
        return false;
    }
    WriteWorked();
    UserData::NotifyChanged();
    return true;
}

// `writeProblem` doubles as the "already logged" mark, so it is tested before it is replaced:
// three failed saves in a row give one log line but keep the latest reason.
void KeyValueStore::WriteFailed(const Failure& failure) {
    if (writeProblem.empty()) {
        Log::Error("key/value store " + file.string() + ": saving stopped (" + failure.message +
                   "); the file is left as it is and saving starts again when it can");
    }
    writeProblem = failure.message;
}

// Reopening alone does not clear the problem; the first write that completes does.
void KeyValueStore::WriteWorked() {
    if (writeProblem.empty()) return;
    Log::Info("key/value store " + file.string() + ": saving works again");
    writeProblem.clear();
}

// Ignores the type column, so a value set as the integer 42 reads as "42".
Result<std::optional<std::string>> KeyValueStore::Read(std::string_view key) const {
    if (!db) {
        if (CanRead()) return std::optional<std::string>();
        return Error{"the key/value store cannot be read now (" + writeProblem + ")", std::nullopt};
    }
    Statement query(db, "SELECT value FROM kv WHERE key = ?1;");
    if (query.failure) return Error{"the key/value store cannot be read: " + query.failure->message, std::nullopt};
    query.Bind(1, key);
    const int step = sqlite3_step(query.get());
    if (step == SQLITE_DONE) return std::optional<std::string>();
    if (step != SQLITE_ROW) return Error{std::string("the key/value store cannot be read: ") + sqlite3_errmsg(db), {}};
    // The text is fetched before its length, because fetching it may convert a number and the byte
    // count must be that of the converted text. A stored NULL counts as present and reads as an
    // empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    return std::optional<std::string>(
        text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(query.get(), 0))) : std::string());
}

// True for a value of any type, so a typed getter can still return its fallback for the same key.
bool KeyValueStore::HasKey(std::string_view key) const {
    if (!db) return false;
    Statement query(db, "SELECT 1 FROM kv WHERE key = ?1;");
    query.Bind(1, key);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

// A key holding another type gives the fallback, not a conversion. The byte count keeps zero bytes
// inside the text.
std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    if (!db) return std::string(fallback);
    Statement query(db, "SELECT value FROM kv WHERE key = ?1 AND type = 0;");
    query.Bind(1, key);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(query.get(), 0))) : std::string();
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    if (!db) return fallback;
    Statement query(db, "SELECT value FROM kv WHERE key = ?1 AND type = 1;");
    query.Bind(1, key);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return fallback;
    return static_cast<float>(sqlite3_column_double(query.get(), 0));
}

// After SetFloat("volume", 1), GetInt("volume", 5) returns 5, because the stored type is 1 and
// this asks for 2.
std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
    if (!db) return fallback;
    Statement query(db, "SELECT value FROM kv WHERE key = ?1 AND type = 2;");
    query.Bind(1, key);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return fallback;
    return sqlite3_column_int64(query.get(), 0);
}

// The caller passes exactly one non-null value pointer, matching `type`. The upsert replaces the
// type along with the value, so a key can change from text to number.
bool KeyValueStore::Write(std::string_view key, int type, const std::string* text, const double* real,
                          const std::int64_t* integer) {
    if (!Writable()) return false;
    Statement upsert(db, "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;");
    // Binding is skipped when preparing failed; Run then reports that failure.
    if (upsert) {
        upsert.Bind(1, key);
        sqlite3_bind_int(upsert.get(), 2, type);
        if (text) upsert.Bind(3, *text);
        if (real) sqlite3_bind_double(upsert.get(), 3, *real);
        if (integer) sqlite3_bind_int64(upsert.get(), 3, *integer);
    }
    return Run(upsert, key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // A std::string has non-null data even when empty, so an empty value is stored as empty text;
    // binding a null pointer would store NULL.
    const std::string text(value);
    return Write(key, kString, &text, nullptr, nullptr);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    // Every finite float fits a double exactly, so GetFloat's cast back gives the same number.
    const double real = value;
    return Write(key, kFloat, nullptr, &real, nullptr);
}

bool KeyValueStore::SetInt(std::string_view key, std::int64_t value) { return Write(key, kInt, nullptr, nullptr, &value); }

// Deleting a key that is not there also returns true, since the statement itself succeeds.
bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!Writable()) return false;
    Statement remove(db, "DELETE FROM kv WHERE key = ?1;");
    if (remove) remove.Bind(1, key);
    return Run(remove, key);
}

KeyValueStore::AddOutcome KeyValueStore::AddString(std::string_view key, std::string_view value) {
    if (!Writable()) return AddOutcome::NotWritten;
    Statement insert(db, "INSERT INTO kv (key, type, value) VALUES (?1, 0, ?2) ON CONFLICT(key) DO NOTHING;");
    if (insert) {
        insert.Bind(1, key);
        insert.Bind(2, value);
    }
    if (!Run(insert, key)) return AddOutcome::NotWritten;
    // DO NOTHING is a success for Run, so the row count tells the outcomes apart: 1 for a new row,
    // 0 when the key existed.
    return sqlite3_changes(db) == 1 ? AddOutcome::Added : AddOutcome::AlreadyStored;
}

bool KeyValueStore::CopyValue(std::string_view from, std::string_view to) {
    if (!Writable()) return false;
    // In SQL, so the value keeps its storage class and bytes whatever they are.
    Statement copy(db, "INSERT INTO kv (key, type, value) SELECT ?2, type, value FROM kv WHERE key = ?1 "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;");
    if (copy) {
        copy.Bind(1, from);
        copy.Bind(2, to);
    }
    // With no value under `from` the SELECT yields no row; Run succeeds with 0 changes and the
    // result is false.
    return Run(copy, to) && sqlite3_changes(db) == 1;
}

}  // namespace engine
