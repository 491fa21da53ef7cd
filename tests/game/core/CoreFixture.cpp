// The game core's test fixture and profile helpers.
#include "tests/game/core/CoreFixture.h"

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/UserData.h"
#include "engine/nrbf/Base64.h"
#include "game/core/GarageHelper.h"
#include "game/core/LevelHelper.h"
#include "game/core/Utility.h"

namespace game::test {

void CoreFixture::SetUp() {
    temp = std::make_unique<testsupport::TempDirectory>("velmora-core");
    folder = temp->Path();
    ASSERT_FALSE(folder.empty());
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    key = engine::Device::ApplicationIdentifier();
}

void CoreFixture::TearDown() {
    engine::KeyValueStore::ResetDefault();
    temp.reset();
}

std::string CoreFixture::StoredText() const {
    return engine::KeyValueStore::Default().GetString(key);
}

void CoreFixture::StoreText(const std::string& text) const {
    ASSERT_TRUE(engine::KeyValueStore::Default().SetString(key, text));
}

std::shared_ptr<PlayerModel> CoreFixture::StoredProfile() const {
    auto bytes = engine::nrbf::Base64::Decode(StoredText());
    EXPECT_TRUE(bytes.Ok()) << "the stored profile is not Base64";
    if (!bytes.Ok()) return nullptr;
    auto player = Utility::ReadProfile(bytes.Get());
    EXPECT_TRUE(player.Ok()) << player.Failure().ToString();
    return player.Ok() ? player.Take() : nullptr;
}

namespace {

template <typename T>
void ExpectSameRecords(const List<std::shared_ptr<T>>& expected, const List<std::shared_ptr<T>>& actual,
                       const char* what) {
    EXPECT_EQ(expected.Count(), actual.Count()) << what;
    EXPECT_EQ(expected.Capacity(), actual.Capacity()) << what;
    EXPECT_EQ(expected.Version(), actual.Version()) << what;
    for (size_t i = 0; i < expected.Items().size() && i < actual.Items().size(); ++i) {
        ASSERT_EQ(expected[i] == nullptr, actual[i] == nullptr) << what << " " << i;
        if (expected[i]) {
            EXPECT_TRUE(*expected[i] == *actual[i]) << what << " entry " << i << " differs";
        }
    }
}

}  // namespace

void ExpectSameProfile(const PlayerModel& e, const PlayerModel& a) {
    EXPECT_EQ(e.sound, a.sound);
    EXPECT_EQ(e.music, a.music);
    EXPECT_EQ(e.quality, a.quality);
    EXPECT_EQ(e.driveDirect, a.driveDirect);
    EXPECT_EQ(e.driveType, a.driveType);
    EXPECT_EQ(e.currentCar, a.currentCar);
    EXPECT_EQ(e.currentColor, a.currentColor);
    EXPECT_EQ(e.currentSteer, a.currentSteer);
    EXPECT_EQ(e.currentLevel, a.currentLevel);
    EXPECT_EQ(e.currentMode, a.currentMode);
    EXPECT_EQ(e.unlockLevel, a.unlockLevel);
    EXPECT_TRUE(e.colorUnlocked == a.colorUnlocked) << "colorUnlocked";
    EXPECT_TRUE(e.steerUnlocked == a.steerUnlocked) << "steerUnlocked";
    EXPECT_EQ(e.chooseLang, a.chooseLang);
    EXPECT_EQ(e.firstStart, a.firstStart);
    EXPECT_EQ(e.dayLogin, a.dayLogin);
    EXPECT_EQ(e.dailyReward, a.dailyReward);
    EXPECT_EQ(e.currentGold, a.currentGold);
    EXPECT_EQ(e.lastLogin, a.lastLogin);
    EXPECT_EQ(e.lastClaim, a.lastClaim);
    ASSERT_TRUE(e.remoteConfig && a.remoteConfig);
    EXPECT_TRUE(*e.remoteConfig == *a.remoteConfig) << "remoteConfig";
    EXPECT_EQ(e.removeAds, a.removeAds);
    EXPECT_EQ(e.showRate, a.showRate);
    EXPECT_EQ(e.dailyRewardShow, a.dailyRewardShow);
    EXPECT_EQ(e.completeCount, a.completeCount);
    EXPECT_EQ(e.failCount, a.failCount);
    ExpectSameRecords(e.levelData, a.levelData, "levelData");
    ExpectSameRecords(e.listCar, a.listCar, "listCar");
}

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
        level.currentStar = 1 + i % 3;
        level.totalScore = 1000 + i;
        level.currentTime = 40 + i;
    }
    p.levelData[2]->levelSource = std::nullopt;
    p.levelData[3]->levelName = "Harbour";
    p.listCar = GarageHelper::GetListCar();
    p.listCar[4]->carDes = List<std::string>{"fast", "", "red"};
    p.listCar[5]->thumbnail = "thumb6";
    return player;
}

}  // namespace game::test
