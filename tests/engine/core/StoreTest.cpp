// The SQLite key/value store: typed values, durability across reopen, corrupt files moved aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

class StoreTest : public ::testing::Test {
protected:
    testsupport::TempDirectory temp{"velmora-store"};
    const std::filesystem::path& folder = temp.Path();
};

TEST_F(StoreTest, ValuesSurviveAReopen) {
    {
        KeyValueStore store(folder / "prefs.sqlite");
        EXPECT_TRUE(store.SetString("com.velmora.parking", "AAEAAAD/////AQAAAAAAAAA="));
        EXPECT_TRUE(store.SetFloat("RE19_TroasCache", 0.0125f));
        EXPECT_TRUE(store.SetInt("count", 1LL << 40));
        EXPECT_TRUE(store.SetString("gone", "x"));
        EXPECT_TRUE(store.DeleteKey("gone"));
        EXPECT_TRUE(store.SetString("replaced", "old"));
        EXPECT_TRUE(store.SetFloat("replaced", 2.5f));
    }
    KeyValueStore store(folder / "prefs.sqlite");
    EXPECT_EQ(store.GetString("com.velmora.parking"), "AAEAAAD/////AQAAAAAAAAA=");
    EXPECT_FLOAT_EQ(store.GetFloat("RE19_TroasCache"), 0.0125f);
    EXPECT_EQ(store.GetInt("count"), 1LL << 40);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("gone", "default"), "default");
    EXPECT_FLOAT_EQ(store.GetFloat("replaced"), 2.5f) << "a set replaces the value and its type";
    EXPECT_EQ(store.GetString("replaced", "none"), "none");
    EXPECT_FLOAT_EQ(store.GetFloat("missing", 7.0f), 7.0f);
}

TEST_F(StoreTest, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    const std::filesystem::path file = folder / "prefs.sqlite";
    const std::string garbage = "this is not a database, but the player's only copy of something";
    std::ofstream(file, std::ios::binary) << garbage;
    LogCapture log;
    KeyValueStore store(file);
    ASSERT_TRUE(store.IsOpen());
    ASSERT_TRUE(store.GetMovedAsideFile().has_value());
    EXPECT_TRUE(log.Contains("moved aside to"));
    std::ifstream kept(*store.GetMovedAsideFile(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, garbage) << "nothing is destroyed";
    EXPECT_TRUE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), "v");
}

TEST_F(StoreTest, ADamagedDatabasePageIsDetected) {
    const std::filesystem::path file = folder / "prefs.sqlite";
    {
        KeyValueStore store(file);
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
    }
    // Scribble over the second page (the table's b-tree), keeping the header valid.
    {
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(4096 + 10);
        const std::string noise(512, '\x5a');
        stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(store.GetMovedAsideFile().has_value()) << log.Text();
    EXPECT_TRUE(store.IsOpen());
}

}  // namespace
}  // namespace engine
