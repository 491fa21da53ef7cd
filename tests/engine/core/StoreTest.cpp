// The SQLite key/value store: typed values, durability across reopen, damaged files moved aside under names that
// never collide, and every other failure leaving the file alone while the store reads what it can.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using testsupport::FaultyStorage;
using testsupport::OtherProcess;
using testsupport::StorageFault;

// Exercises the key/value store on real files in a temporary folder, comparing raw bytes wherever
// a file must be kept or left alone. Damage, storage faults, locks held by another process and
// tables made by another program are set up around the store, which is then opened, read and
// written. Damaged files are expected to move aside with their bytes intact, while passing
// conditions must leave the file in place and let writes resume. Several tests close one store by
// ending its scope before opening the next, so what they read comes from disk.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class StoreTest : public ::testing::Test {
protected:
    // Files of the folder whose name holds `part`.
    std::vector<std::filesystem::path> FilesNamed(const std::string& part) const {
        // Matches part of the file name only and does not look into subfolders; an empty result
        // means nothing was set aside.
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
        }
        return found;
    }
    // A store holding "profile" = "saved", closed again.
    void StoreSaved() {
        // The store closes when this helper returns, so callers see a finished file that no
        // connection holds.
        KeyValueStore store(file);
        ASSERT_TRUE(store.SetString("profile", "saved"));
    }

    testsupport::TempDirectory temp{"velmora-store"};
    // Members are built in the order declared: `temp` must come first because this reference
    // points into it, and `file` is in turn made from the reference.
    const std::filesystem::path& folder = temp.Path();
    const std::filesystem::path file = folder / "prefs.sqlite";
};

TEST_F(StoreTest, ValuesSurviveAReopen) {
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.SetString("com.velmora.parking", "AAEAAAD/////AQAAAAAAAAA="));
        EXPECT_TRUE(store.SetFloat("RE19_TroasCache", 0.0125f));
        // 1 << 40 is 1099511627776, too large for 32 bits, so a narrowing anywhere on the way to
        // disk would show.
        EXPECT_TRUE(store.SetInt("count", 1LL << 40));
        EXPECT_TRUE(store.SetString("gone", "x"));
        EXPECT_TRUE(store.DeleteKey("gone"));
        EXPECT_TRUE(store.SetString("replaced", "old"));
        // Overwrites text with a float under the same key, so the reopened store must have lost
        // both the old value and its type.
        EXPECT_TRUE(store.SetFloat("replaced", 2.5f));
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("com.velmora.parking"), "AAEAAAD/////AQAAAAAAAAA=");
    EXPECT_FLOAT_EQ(store.GetFloat("RE19_TroasCache"), 0.0125f);
    EXPECT_EQ(store.GetInt("count"), 1LL << 40);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("gone", "default"), "default");
    EXPECT_FLOAT_EQ(store.GetFloat("replaced"), 2.5f) << "a set replaces the value and its type";
    // The key exists but now holds a float; a text read gives the default and does not convert the
    // number.
    EXPECT_EQ(store.GetString("replaced", "none"), "none");
    EXPECT_FLOAT_EQ(store.GetFloat("missing", 7.0f), 7.0f);
    EXPECT_EQ(store.Read("count").Get(), "1099511627776") << "Read gives any value as text";
    // A missing key is a successful read of nothing, which differs from a failed read, where Ok()
    // is false.
    EXPECT_EQ(store.Read("gone").Get(), std::nullopt);
    EXPECT_TRUE(store.CanRead());
    EXPECT_EQ(store.WriteProblem(), "");
}

TEST_F(StoreTest, ADamagedFileIsMovedAsideUnderANameThatNeverCollides) {
    // Whatever second the store stamps, an earlier file of that name is already there.
    std::vector<std::filesystem::path> earlier;
    const auto now = std::chrono::system_clock::now();
    // Takes the names for now, one and two seconds later, so a store that opens a moment after
    // this loop still meets an occupied name.
    for (int second = 0; second < 3; ++second) {
        const std::time_t at = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(second));
        std::tm utc{};
        // The stamp is in UTC; one in local time would occupy different names on most machines and
        // the collision would not happen.
        gmtime_r(&at, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        earlier.push_back(folder / ("prefs.sqlite.corrupt-" + std::string(stamp)));
        std::ofstream(earlier.back(), std::ios::binary) << "earlier " << second;
    }
    std::vector<std::filesystem::path> kept;
    // Both rounds may fall within the same second, so the second file must also avoid the name
    // given to the first.
    for (const std::string garbage : {"not a database, but the player's only copy", "another damaged start"}) {
        SCOPED_TRACE(garbage);
        std::ofstream(file, std::ios::binary) << garbage;
        LogCapture log;
        KeyValueStore store(file);
        // Asserted, not just expected, because the lines below dereference the optional.
        ASSERT_TRUE(store.GetMovedAsideFile().has_value());
        EXPECT_EQ(log.Count("moved aside to"), 1) << log.Text();
        EXPECT_EQ(Contents(*store.GetMovedAsideFile()), garbage) << "kept byte for byte";
        kept.push_back(*store.GetMovedAsideFile());
        EXPECT_TRUE(store.SetString("k", "v")) << "a fresh store started";
        EXPECT_EQ(store.GetString("k"), "v");
    }
    EXPECT_NE(kept[0], kept[1]);
    for (int second = 0; second < 3; ++second) {
        EXPECT_EQ(Contents(earlier[size_t(second)]), "earlier " + std::to_string(second)) << "nothing overwritten";
    }
}

TEST_F(StoreTest, ADamagedDatabasePageIsDetected) {
    {
        KeyValueStore store(file);
        // 200 values of 100 characters are some 20,000 bytes, so the table needs several 4096-byte
        // pages and the second one is in use.
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(100, 'x')));
    }
    // Scribble over the second page (the table's b-tree), keeping the header valid.
    {
        // Opening for both reading and writing keeps the existing bytes; an output stream alone
        // would truncate the database.
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        // With 4096-byte pages this is ten bytes into the second page; the noise covers bytes 4106
        // to 4617, and the first page with the file header stays intact.
        stream.seekp(4096 + 10);
        const std::string noise(512, '\x5a');
        stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    // Taken after the scribbling, because the file set aside must match the damaged state, not the
    // one first written.
    const std::string damaged = Contents(file);
    LogCapture log;
    KeyValueStore store(file);
    ASSERT_TRUE(store.GetMovedAsideFile().has_value()) << log.Text();
    EXPECT_TRUE(log.Contains("is damaged")) << log.Text();
    EXPECT_EQ(Contents(*store.GetMovedAsideFile()), damaged);
    EXPECT_TRUE(store.IsOpen());
}

// Busy, locked, read-only, full and failing storage: the file is untouched and nothing is set aside; the store
// reads what it can, refuses writes with one log line, and writes again once the condition is gone.
TEST_F(StoreTest, AStoreThatCannotBeWrittenNowKeepsItsFileAndWritesAgainLater) {
    // The two locks differ in what is left to the store: one shuts it out entirely, the other
    // still lets it read.
    enum class Condition { Fault, LockedForEverything, LockedForWriting };
    // `fault` counts only for Condition::Fault; the lock rows leave it at None. `reason` is a part
    // of the text WriteProblem must give.
    struct Case {
        const char* name;
        Condition condition;
        StorageFault fault;
        bool whileOpen;  // the condition begins after the store opened
        bool readable;
        const char* reason;
    };
    // Only a failing device and a full lock make the store unreadable. A full disk appears twice
    // because the reason differs: met at open it is an I/O error, met while running it is reported
    // as full.
    const Case cases[] = {
        {"full disk at open", Condition::Fault, StorageFault::DiskFull, false, true, "disk I/O error"},
        {"full disk while running", Condition::Fault, StorageFault::DiskFull, true, true, "disk is full"},
        {"read-only folder", Condition::Fault, StorageFault::ReadOnlyFolder, false, true, "unable to open"},
        {"read-only file", Condition::Fault, StorageFault::ReadOnlyFile, false, true, "read-only"},
        {"failing device", Condition::Fault, StorageFault::DeviceFails, false, false, "disk I/O error"},
        {"another process holds the file", Condition::LockedForEverything, StorageFault::None, false, false,
         "database is locked"},
        {"another process is writing", Condition::LockedForWriting, StorageFault::None, false, true,
         "database is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row from an empty folder, so a file set aside in one case cannot be mistaken
        // for one of the next.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The saved value is written before the faults and the lock exist, so the preparation
        // itself cannot fail from them.
        StoreSaved();
        const std::string before = Contents(file);

        FaultyStorage faults;
        OtherProcess other(file);
        // Held by pointer so that the row can decide whether it opens before or after the
        // condition begins, and so that it can be closed by hand before the final reopen.
        std::unique_ptr<KeyValueStore> store;
        const auto begin = [&] {
            if (c.condition == Condition::Fault) faults.Set(c.fault);
            if (c.condition != Condition::Fault) {
                ASSERT_TRUE(other.HoldLock(c.condition == Condition::LockedForEverything));
            }
        };
        LogCapture log;
        // Exactly one of the two calls to begin() runs: before the open, or after it when
        // `whileOpen` is set.
        if (!c.whileOpen) begin();
        store = std::make_unique<KeyValueStore>(file);
        if (c.whileOpen) begin();

        EXPECT_EQ(store->CanRead(), c.readable) << log.Text();
        const auto read = store->Read("profile");
        EXPECT_EQ(read.Ok(), c.readable);
        if (c.readable && read.Ok()) {
            EXPECT_EQ(read.Get(), "saved") << "what is stored is read";
        }
        EXPECT_FALSE(store->SetString("profile", "newer"));
        // A second refused write is needed to show that the log line is not repeated; both
        // attempts together may add only one.
        EXPECT_FALSE(store->SetString("profile", "newest"));
        EXPECT_NE(store->WriteProblem().find(c.reason), std::string::npos) << store->WriteProblem();
        EXPECT_EQ(log.Count("key/value store"), 1) << "said once: " << log.Text();
        EXPECT_FALSE(store->GetMovedAsideFile().has_value());
        EXPECT_TRUE(FilesNamed(".corrupt-").empty());

        // The condition ends: the next write goes through and is kept.
        faults.Set(StorageFault::None);
        other.ReleaseLock();
        // Must be compared before the next write, which is meant to change the file.
        EXPECT_EQ(Contents(file), before) << "the file was left as it was";
        EXPECT_TRUE(store->SetString("profile", "after"));
        EXPECT_EQ(store->WriteProblem(), "");
        EXPECT_TRUE(log.Contains("saving works again")) << log.Text();
        // Closes the store first, so the value below is read from disk by a new one.
        store.reset();
        EXPECT_EQ(KeyValueStore(file).GetString("profile"), "after");
    }
}

TEST_F(StoreTest, AStoreOpenedForReadingOnlyNeverChangesItsFile) {
    std::ofstream(file, std::ios::binary) << "damaged";
    {
        LogCapture log;
        // The first option opens the file for reading only. In the default mode a file like this
        // would be moved aside and replaced, as the earlier test shows; here it must stay where it
        // is.
        KeyValueStore store(file, KeyValueStore::Options{true, 2000});
        EXPECT_FALSE(store.CanRead());
        EXPECT_FALSE(store.Read("profile").Ok());
        EXPECT_EQ(log.Count("cannot be read"), 1) << log.Text();
        EXPECT_FALSE(store.GetMovedAsideFile().has_value());
    }
    EXPECT_EQ(Contents(file), "damaged");
    EXPECT_TRUE(FilesNamed(".corrupt-").empty());

    // The damaged file has to go first, otherwise StoreSaved would open it in the default mode and
    // set it aside.
    std::filesystem::remove(file);
    StoreSaved();
    KeyValueStore store(file, KeyValueStore::Options{true, 2000});
    EXPECT_EQ(store.Read("profile").Get(), "saved");
    // Writing through a read-only store is a caller's mistake, so it raises an assertion besides
    // returning false; the capture lets the test count it.
    AssertCapture misuse;
    EXPECT_FALSE(store.SetString("profile", "changed"));
    EXPECT_EQ(misuse.Count(), 1);
}

// A table named kv that another program made is kept whole beside ours instead of making every write fail.
TEST_F(StoreTest, AForeignKvTableIsKeptAsideAndOursStarts) {
    {
        // Same table name but different columns, so the store's own statements could not work on
        // it.
        OtherProcess other(file);
        ASSERT_EQ(other.Run("CREATE TABLE kv (name TEXT, setting TEXT); INSERT INTO kv VALUES ('volume', 'loud');"), "");
    }
    {
        LogCapture log;
        KeyValueStore store(file);
        EXPECT_EQ(log.Count("its table 'kv' is not ours; kept it as 'kv_set_aside'"), 1) << log.Text();
        EXPECT_TRUE(store.SetString("profile", "saved"));
    }
    LogCapture log;
    // The second open finds the store's own table under the name kv, so it must neither rename
    // again nor log.
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("profile"), "saved");
    EXPECT_FALSE(log.Contains("not ours")) << "repaired once";
    OtherProcess other(file);
    EXPECT_EQ(other.Run("SELECT setting FROM kv_set_aside WHERE name = 'volume' AND setting = 'loud';"), "");
}

TEST_F(StoreTest, CopyValueKeepsAnyValueByteForByte) {
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.SetString("text", "AAEAAAD/////"));
        ASSERT_TRUE(store.SetInt("integer", 42));
        ASSERT_TRUE(store.SetFloat("real", 0.25f));
    }
    {
        // Values of types the store itself never writes under a key, as another program may leave them.
        OtherProcess other(file);
        // The second column is the same in these rows; what varies is the type of the value: a
        // blob with zero bytes in it, a bare number and NULL.
        ASSERT_EQ(other.Run("INSERT INTO kv VALUES ('blob', 0, x'00ff00'), ('number as text', 0, 7), ('null', 0, NULL);"),
                  "");
    }
    KeyValueStore store(file);
    // Rows are compared through a separate connection, so the check does not depend on how the
    // store itself reads types.
    OtherProcess other(file);
    for (const char* key : {"text", "integer", "real", "blob", "number as text", "null"}) {
        SCOPED_TRACE(key);
        const std::string copy = std::string(key) + ".kept";
        ASSERT_TRUE(store.CopyValue(key, copy));
        EXPECT_EQ(other.Row(copy), other.Row(key));
    }
    // Copying a key that is not there fails and must not leave an empty row under the new name.
    EXPECT_FALSE(store.CopyValue("missing", "missing.kept"));
    EXPECT_FALSE(store.HasKey("missing.kept"));
}

TEST_F(StoreTest, AddStringNeverReplacesAStoredValue) {
    // Declared before the store, so it is in place when the store opens and outlives it when the
    // test ends.
    FaultyStorage faults;
    KeyValueStore store(file);
    EXPECT_EQ(store.AddString("profile", "first"), KeyValueStore::AddOutcome::Added);
    EXPECT_EQ(store.AddString("profile", "second"), KeyValueStore::AddOutcome::AlreadyStored);
    EXPECT_EQ(store.GetString("profile"), "first");
    faults.Set(StorageFault::DiskFull);
    LogCapture log;
    // NotWritten must stay distinct from AlreadyStored: here the key is free and only the full
    // disk stops the write.
    EXPECT_EQ(store.AddString("other", "x"), KeyValueStore::AddOutcome::NotWritten);
    EXPECT_TRUE(log.Contains("saving stopped"));
}

}  // namespace
}  // namespace engine
