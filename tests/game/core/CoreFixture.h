// Test helpers for the game core: a private user data folder and store, and profile comparison.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/PlayerModel.h"
#include "tests/support/TempDirectory.h"

namespace game::test {

// Each test gets its own user data folder (so its own key/value store) and the game's data files.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored profile text, or "" when there is none.
    std::string StoredText() const;
    void StoreText(const std::string& text) const;
    // The stored profile, read back; fails the test when it does not read.
    std::shared_ptr<PlayerModel> StoredProfile() const;

    std::unique_ptr<testsupport::TempDirectory> temp;
    std::filesystem::path folder;
    std::string key;
};

// Every stored field equal (failures name the field, as "profile.levelData[3].levelName"), lists with their
// capacities and change counts, records compared by value.
void ExpectSameProfile(const PlayerModel& expected, const PlayerModel& actual);

// A profile with every field away from its creation value: 49 levels, 10 cars, 8 paints, null strings.
std::shared_ptr<PlayerModel> FullProfile();

}  // namespace game::test
