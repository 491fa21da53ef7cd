// The game core's test fixture and profile helpers.
#include "tests/game/core/CoreFixture.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/UserData.h"
#include "engine/nrbf/Base64.h"
#include "game/core/GarageHelper.h"
#include "game/core/LevelHelper.h"
#include "game/core/ProfileFields.h"
#include "game/core/Utility.h"
#include "sdk/localization/Localization.h"

namespace game::test {

// Gives each test a user data folder and key/value store of its own, and supplies the helpers that
// read, build and compare profiles. Stored text is Base64 around the binary profile, so
// StoredProfile decodes it and then passes the bytes to Utility::ReadProfile. Comparison walks the
// RecordFields lists recursively, going through pointers and lists. The user data directory, the
// default store, the data root and the language are process-wide, which is why SetUp and TearDown
// both reset the store and the language.
void CoreFixture::SetUp() {
    temp = std::make_unique<testsupport::TempDirectory>("velmora-core");
    folder = temp->Path();
    ASSERT_FALSE(folder.empty());
    // Comes before the store reset, so that the default store opened next belongs to this folder.
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    sdk::Localization::Instance().Reset();  // the language another test chose
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    key = engine::Device::ApplicationIdentifier();
}

void CoreFixture::TearDown() {
    sdk::Localization::Instance().Reset();
    // The store goes before the temporary directory it was opened in.
    engine::KeyValueStore::ResetDefault();
    temp.reset();
}

std::string CoreFixture::StoredText() const {
    return engine::KeyValueStore::Default().GetString(key);
}

void CoreFixture::StoreText(const std::string& text) const {
    // ASSERT leaves only this helper; the calling test carries on with the failure recorded.
    ASSERT_TRUE(engine::KeyValueStore::Default().SetString(key, text));
}

std::shared_ptr<PlayerModel> CoreFixture::StoredProfile() const {
    auto bytes = engine::nrbf::Base64::Decode(StoredText());
    EXPECT_TRUE(bytes.Ok()) << "the stored profile is not Base64";
    // ASSERT cannot be used in a function that returns a value, so failures are recorded and null
    // is returned; callers must expect null.
    if (!bytes.Ok()) return nullptr;
    auto player = Utility::ReadProfile(bytes.Get());
    EXPECT_TRUE(player.Ok()) << player.Failure().ToString();
    return player.Ok() ? player.Take() : nullptr;
}

namespace {

// Declared ahead because the two templates call each other, and argument-dependent lookup would
// not search this namespace for it.
template <typename T>
void ExpectSameRecord(const T& expected, const T& actual, const std::string& where);

// Records by value, wherever they sit; lists with their capacities and change counts; the rest by ==.
template <typename V>
void ExpectSameValue(const V& expected, const V& actual, const std::string& where) {
    if constexpr (SharedRecord<V>::value) {
        // A mismatch returns here, before the null side could be dereferenced; two nulls count as
        // equal.
        ASSERT_EQ(expected == nullptr, actual == nullptr) << where << " is null on one side only";
        if (expected) ExpectSameRecord(*expected, *actual, where);
    } else if constexpr (RecordListOf<V>::value) {
        EXPECT_EQ(expected.Count(), actual.Count()) << where;
        EXPECT_EQ(expected.Capacity(), actual.Capacity()) << where << " capacity";
        EXPECT_EQ(expected.Version(), actual.Version()) << where << " change count";
        // The count check above does not stop the function, so the loop ends at the shorter list.
        for (size_t i = 0; i < expected.Items().size() && i < actual.Items().size(); ++i) {
            ExpectSameValue(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
        }
    } else {
        // Floats get no tolerance here: a stored value has to come back exactly.
        EXPECT_TRUE(expected == actual) << where << " differs";
    }
}

template <typename T>
void ExpectSameRecord(const T& expected, const T& actual, const std::string& where) {
    // Visit hands over each listed field's name and member pointer, and the path grows on the way
    // down, as in "profile.levelData[3].levelName".
    RecordFields<T>::Visit([&](const char* name, auto member) {
        ExpectSameValue(expected.*member, actual.*member, where + "." + name);
    });
}

}  // namespace

void ExpectSameProfile(const PlayerModel& expected, const PlayerModel& actual) {
    // Only values are compared, so two entries sharing one record match two equal copies; sharing
    // needs a pointer check of its own.
    ExpectSameRecord(expected, actual, "profile");
}

// MonoInteropTest.cpp expects many of these values as literal text, so a change here must be made
// there too.
std::shared_ptr<PlayerModel> FullProfile() {
    auto player = std::make_shared<PlayerModel>();
    PlayerModel& p = *player;
    p.sound = 0.25f;
    p.music = 0.75f;
    p.quality = 2;
    p.driveDirect = DriveDirect::Right;
    p.driveType = DriveMobile::Button;
    p.currentCar = 7;
    p.currentColor = 4;
    p.currentSteer = 3;
    p.currentLevel = 12;
    p.currentMode = 1;
    p.unlockLevel = 13;
    for (int32_t id = 1; id <= 8; ++id) p.colorUnlocked.Add(id);
    // A new profile already holds steer 1, so the list becomes 1, 2, 3.
    p.steerUnlocked.Add(2);
    p.steerUnlocked.Add(3);
    p.chooseLang = true;
    p.firstStart = false;
    p.dayLogin = 9;
    p.dailyReward = true;
    p.currentGold = 123456;
    p.lastLogin = DateTime{638855876960000000, engine::nrbf::DateTimeKind::Utc};
    p.lastClaim = DateTime{638000000000000000, engine::nrbf::DateTimeKind::Local};
    p.remoteConfig->DurationBetweenAds = 30.0f;
    p.remoteConfig->StartInter = 0;
    p.remoteConfig->ShowInter = false;
    p.remoteConfig->UseAdmobReward = true;
    p.remoteConfig->LevelCheckNetwork = 17;
    p.removeAds = true;
    p.showRate = true;
    p.dailyRewardShow = true;
    p.completeCount = 11;
    p.failCount = 4;
    p.levelData = LevelHelper::GetListLevel();
    for (int32_t i = 0; i < 12; ++i) {
        LevelModel& level = *p.levelData[size_t(i)];
        level.unlock = true;
        // Stars cycle through 1, 2, 3: index 2 gets 3 and index 3 gets 1 again.
        level.currentStar = 1 + i % 3;
        level.totalScore = 1000 + i;
        level.currentTime = 40 + i;
    }
    p.levelData[2]->levelSource = std::nullopt;
    p.levelData[3]->levelName = "Harbour";
    p.levelData[5]->levelName = std::nullopt;
    p.listCar = GarageHelper::GetListCar();
    p.listCar[4]->carDes = List<std::optional<std::string>>{"fast", "", std::nullopt, "red"};
    p.listCar[5]->thumbnail = "thumb6";
    p.listCar[6]->carName = std::nullopt;
    p.listCar[7]->carThumb = std::nullopt;
    return player;
}

}  // namespace game::test
