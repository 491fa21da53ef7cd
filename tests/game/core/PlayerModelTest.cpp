// A new profile's state, its lookups, the .NET list bookkeeping the stored form keeps, and the stored field lists.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "game/core/LevelHelper.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProfileFields.h"

namespace game {
namespace {

// Fixes the starting state of a new profile, the results of its lookups and the bookkeeping of its
// lists. Records are held through shared pointers, so editing a level in place leaves the list's
// change count alone, while adding, setting or clearing raises it. The last test compares the
// RecordFields lists with the memory layout of the records, because a field missing there would
// also be missed by code that walks them, such as ExpectSameProfile.
TEST(PlayerModel, ANewProfileIsInItsCreationState) {
    // Taken before construction, so lastLogin has a firm lower bound; the upper bound allows a
    // slow machine 60 seconds.
    const DateTime before = PlayerModel::UtcNow();
    const PlayerModel player;
    EXPECT_EQ(player.sound, 1.0f);
    EXPECT_EQ(player.music, 0.5f);
    EXPECT_EQ(player.driveDirect, DriveDirect::Left);
    EXPECT_EQ(player.driveType, DriveMobile::Steer);
    EXPECT_EQ(player.currentLevel, 1);
    ASSERT_EQ(player.listCar.Count(), 1);
    EXPECT_EQ(player.listCar[0]->carId, 1);
    EXPECT_EQ(player.listCar[0]->carSource, "Car1");
    EXPECT_EQ(player.steerUnlocked.Items(), std::vector<int32_t>{1});
    EXPECT_TRUE(player.colorUnlocked.Empty());
    EXPECT_EQ(player.currentGold, 0);
    EXPECT_TRUE(player.levelData.Empty());
    EXPECT_TRUE(player.firstStart);
    ASSERT_TRUE(player.remoteConfig);
    EXPECT_TRUE(*player.remoteConfig == RemoteConfig());
    EXPECT_EQ(player.lastLogin.kind, engine::nrbf::DateTimeKind::Utc);
    EXPECT_GE(player.lastLogin.ticks, before.ticks);
    EXPECT_LT(player.lastLogin.ticks - before.ticks, 60 * DateTime::TicksPerSecond);
    EXPECT_EQ(player.lastClaim.ticks, 0);
    EXPECT_EQ(player.lastClaim.kind, engine::nrbf::DateTimeKind::Unspecified);
}

TEST(PlayerModel, LevelLookupsAndUnlocks) {
    PlayerModel player;
    player.levelData = LevelHelper::GetListLevel();
    EXPECT_EQ(player.GetLevel(7).get(), player.levelData[6].get()) << "the entry itself, to change in place";

    // An unknown id gives a separate level 1 with mode 0, as the constructor taking an id and a
    // name leaves it, not the entry already in the list.
    const auto missing = player.GetLevel(77);
    EXPECT_EQ(missing->levelId, 1);
    EXPECT_EQ(missing->levelName, "Paris");
    EXPECT_EQ(missing->mode, 0);
    EXPECT_EQ(player.levelData.Count(), 49) << "the fallback is not added";

    player.UnlockLevel(5);
    EXPECT_TRUE(player.levelData[4]->unlock);
    EXPECT_FALSE(player.levelData[5]->unlock);
    const int32_t version = player.levelData.Version();
    // With no level 99, nothing is unlocked: the loop still finds only levels 1 and 5 open.
    player.UnlockLevel(99);
    for (const auto& level : player.levelData) EXPECT_EQ(level->unlock, level->levelId == 1 || level->levelId == 5);
    EXPECT_EQ(player.levelData.Version(), version);

    auto replacement = std::make_shared<LevelModel>(9, "Nine");
    player.SetLevelData(9, replacement);
    EXPECT_EQ(player.levelData[8].get(), replacement.get());
    EXPECT_EQ(player.levelData.Version(), version + 1) << "an indexed set counts as a change";

    player.UnlockAllLevel();
    for (const auto& level : player.levelData) EXPECT_TRUE(level->unlock);
}

TEST(PlayerModel, MisusesAreAssertedAndRefused) {
    PlayerModel player;
    player.levelData = LevelHelper::GetListLevel();
    const int32_t version = player.levelData.Version();
    // Collects the assertions raised from here on, so that they can be counted at the end.
    engine::AssertCapture capture;
    player.SetLevelData(77, std::make_shared<LevelModel>(77, "Nowhere"));
    EXPECT_EQ(player.levelData.Version(), version) << "nothing replaced";
    // With 49 levels the last index is 48, so 49 is the first one outside.
    EXPECT_EQ(player.levelData[49], nullptr) << "past the end reads as empty";
    player.levelData.Set(49, nullptr);
    player.levelData.RemoveAt(49);
    EXPECT_EQ(player.levelData.Count(), 49);
    // One assertion for each misuse: the unknown level id, then the read, the Set and the RemoveAt
    // at index 49.
    EXPECT_EQ(capture.Count(), 4);
}

TEST(PlayerModel, CarLookups) {
    const PlayerModel player;
    EXPECT_TRUE(player.HasCar(1));
    EXPECT_FALSE(player.HasCar(2));
    EXPECT_EQ(player.GetCar(1).get(), player.listCar[0].get());
    const auto missing = player.GetCar(5);
    EXPECT_EQ(missing->carId, 1);
    EXPECT_EQ(missing->carSource, "");
}

TEST(PlayerModel, ListsGrowAndCountChangesLikeDotNet) {
    List<int32_t> list;
    EXPECT_EQ(list.Capacity(), 0);
    // Entry i is the capacity after i + 1 adds: the first allocates 4, the fifth doubles to 8 and
    // the ninth to 16.
    const int32_t capacities[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
    for (int32_t i = 0; i < 9; ++i) {
        list.Add(i);
        EXPECT_EQ(list.Capacity(), capacities[i]);
        EXPECT_EQ(list.Version(), i + 1);
    }
    list.Clear();
    EXPECT_EQ(list.Capacity(), 16) << "clearing keeps the array";
    // Nine adds and one Clear make 10.
    EXPECT_EQ(list.Version(), 10);
    // Capacity and change count are taken as given, 8 and 41, not worked out from the two items.
    const auto stored = List<int32_t>::FromStored({1, 2}, 8, 41);
    EXPECT_EQ(stored.Capacity(), 8);
    EXPECT_EQ(stored.Version(), 41);
    EXPECT_TRUE(stored.Contains(2));
}

// The field lists every reader walks name each field of its record once, in declaration order: each field sits
// where the previous one ends (after alignment), the first at the start and the last at the end of the record.
template <typename T>
void ExpectEveryFieldInOrder(const T& record, size_t count) {
    const auto* base = reinterpret_cast<const char*>(&record);
    size_t end = 0;
    size_t visited = 0;
    RecordFields<T>::Visit([&](const char* name, auto member) {
        using V = std::remove_reference_t<decltype(record.*member)>;
        const size_t at = size_t(reinterpret_cast<const char*>(&(record.*member)) - base);
        // Rounds up to the field's alignment: after a field ending at byte 5, a 4-byte one starts
        // at (5 + 3) / 4 * 4 = 8.
        const size_t aligned = (end + alignof(V) - 1) / alignof(V) * alignof(V);
        EXPECT_EQ(at, aligned) << RecordFields<T>::ClassName << "." << name << " is not the field after the previous one";
        end = at + sizeof(V);
        ++visited;
    });
    EXPECT_EQ((end + alignof(T) - 1) / alignof(T) * alignof(T), sizeof(T)) << "fields after the last one listed";
    // A small field left out of the list can hide in padding, where the offsets still agree; the
    // number of visits covers that case.
    EXPECT_EQ(visited, count) << RecordFields<T>::ClassName;
}

TEST(PlayerModel, TheStoredFieldListsCoverEveryFieldInDeclarationOrder) {
    // A field added to a record needs an entry in its RecordFields list and a higher number here.
    ExpectEveryFieldInOrder(PlayerModel(), 28);
    ExpectEveryFieldInOrder(LevelModel(), 16);
    ExpectEveryFieldInOrder(CarModel(1), 15);
    ExpectEveryFieldInOrder(RemoteConfig(), 23);
}

}  // namespace
}  // namespace game
