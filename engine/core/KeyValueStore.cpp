// SQLite-backed store: one table of typed values, WAL journal with full sync so each set survives a crash.
#include "engine/core/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/UserData.h"

namespace engine {
namespace {

enum ValueType { kString = 0, kFloat = 1, kInt = 2 };

std::unique_ptr<KeyValueStore>& DefaultStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement; }
    explicit operator bool() const { return statement != nullptr; }

private:
    sqlite3_stmt* statement = nullptr;
};

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path path) : file(std::move(path)) {
    if (!Open()) {
        MoveAside(db ? sqlite3_errmsg(db) : "cannot open");
        if (!Open()) Log::Error("key/value store " + file.string() + " cannot be created; values will not be kept");
    }
}

KeyValueStore::~KeyValueStore() {
    if (db) sqlite3_close(db);
}

KeyValueStore& KeyValueStore::Default() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<KeyValueStore>(UserData::Directory() / "prefs.sqlite");
    return *store;
}

void KeyValueStore::ResetDefault() { DefaultStore().reset(); }

bool KeyValueStore::Open() {
    if (db) {
        sqlite3_close(db);
        db = nullptr;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db, 2000);
    // A damaged file shows here: the header check at the first read, then the integrity check.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement check(db, "PRAGMA quick_check;");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    return verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
}

void KeyValueStore::MoveAside(const std::string& reason) {
    if (db) {
        sqlite3_close(db);
        db = nullptr;
    }
    const std::filesystem::path target = file.string() + ".corrupt-" + Timestamp();
    std::error_code error;
    std::filesystem::rename(file, target, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::rename(file.string() + suffix, target.string() + suffix, ignored);
    }
    if (error) {
        Log::Error("key/value store " + file.string() + " is unreadable (" + reason + ") and could not be moved aside: " +
                   error.message());
        return;
    }
    movedAside = target;
    Log::Error("key/value store " + file.string() + " is unreadable (" + reason + "); moved aside to " + target.string() +
               " and started a fresh one");
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!db) return false;
    Statement query(db, "SELECT 1 FROM kv WHERE key = ?1;");
    sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    if (!db) return std::string(fallback);
    Statement query(db, "SELECT value FROM kv WHERE key = ?1 AND type = 0;");
    sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(query.get(), 0))) : std::string();
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    if (!db) return fallback;
    Statement query(db, "SELECT value FROM kv WHERE key = ?1 AND type = 1;");
    sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return fallback;
    return static_cast<float>(sqlite3_column_double(query.get(), 0));
}

std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
    if (!db) return fallback;
    Statement query(db, "SELECT value FROM kv WHERE key = ?1 AND type = 2;");
    sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return fallback;
    return sqlite3_column_int64(query.get(), 0);
}

bool KeyValueStore::Write(std::string_view key, int type, const std::string* text, const double* real,
                          const std::int64_t* integer) {
    if (!db) {
        Log::Error("key/value store is not open; '" + std::string(key) + "' was not written");
        return false;
    }
    Statement upsert(db, "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;");
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert.get(), 2, type);
    if (text) sqlite3_bind_text(upsert.get(), 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    if (real) sqlite3_bind_double(upsert.get(), 3, *real);
    if (integer) sqlite3_bind_int64(upsert.get(), 3, *integer);
    if (sqlite3_step(upsert.get()) != SQLITE_DONE) {
        Log::Error("key/value store: writing '" + std::string(key) + "' failed: " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const std::string text(value);
    return Write(key, kString, &text, nullptr, nullptr);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    const double real = value;
    return Write(key, kFloat, nullptr, &real, nullptr);
}

bool KeyValueStore::SetInt(std::string_view key, std::int64_t value) { return Write(key, kInt, nullptr, nullptr, &value); }

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!db) return false;
    Statement remove(db, "DELETE FROM kv WHERE key = ?1;");
    sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(remove.get()) == SQLITE_DONE;
}

}  // namespace engine
