// The level, car and paint catalogues: counts, values, and lookups with ids outside them.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GarageHelper.h"
#include "game/core/LevelHelper.h"

namespace game {
namespace {

TEST(Catalogue, FortyNineLevelsWithTheirCoinAndTimeValues) {
    const auto levels = LevelHelper::GetListLevel();
    ASSERT_EQ(levels.Count(), 49);
    const float lateTimes[] = {30, 37, 42, 52, 50, 55, 45, 55, 55};
    for (int32_t i = 0; i < 49; ++i) {
        const LevelModel& level = *levels[size_t(i)];
        const int32_t id = i + 1;
        SCOPED_TRACE(id);
        EXPECT_EQ(level.levelId, id);
        EXPECT_EQ(level.mode, 1);
        EXPECT_EQ(level.unlock, id == 1);
        EXPECT_EQ(level.current, id == 1);
        // The formula meets the cap exactly: id 14 gives 200 + 280 = 480, id 15 gives 200 + 300 =
        // 500, and later levels stay at 500.
        EXPECT_EQ(level.baseGold, id == 1 ? 220 : id <= 15 ? 200 + 20 * id : 500);
        // Only ids 41 to 49 have a time: id 41 reads lateTimes[0] = 30 and id 49 reads
        // lateTimes[8] = 55.
        EXPECT_EQ(level.levelTime, id >= 41 ? lateTimes[id - 41] : 0.0f);
        EXPECT_TRUE(level.firstTime);
        EXPECT_EQ(level.levelName, "");
        EXPECT_EQ(level.levelSource, std::string());
        EXPECT_EQ(level.totalScore, 0);
    }
    EXPECT_EQ(levels[13]->baseGold, 480);
    EXPECT_EQ(levels[14]->baseGold, 500);
    // Capacity doubles from 4 through 8, 16 and 32; the 33rd add takes it to 64.
    EXPECT_EQ(levels.Capacity(), 64) << "built by 49 adds, as a .NET list grows";
}

TEST(Catalogue, EveryCallBuildsNewLevels) {
    const auto a = LevelHelper::GetListLevel();
    const auto b = LevelHelper::GetListLevel();
    EXPECT_NE(a[0].get(), b[0].get());
    EXPECT_TRUE(*a[0] == *b[0]);
    // The list is const but its records are shared pointers, so this changes level 1 of this list.
    // A helper that handed out cached records would show the change in the next call.
    a[0]->unlock = false;
    EXPECT_TRUE(LevelHelper::GetListLevel()[0]->unlock);
}

TEST(Catalogue, LevelLookupsOutsideTheCatalogueGiveLevelOne) {
    for (const int32_t id : {0, 50, -3}) {
        const auto level = LevelHelper::GetLevel(id);
        EXPECT_EQ(level->levelId, 1) << id;
        // 220 is the catalogue's level 1; a default-constructed LevelModel would have 200.
        EXPECT_EQ(level->baseGold, 220) << id;
    }
    EXPECT_EQ(LevelHelper::GetLevel(42)->levelTime, 37.0f);
}

TEST(Catalogue, LevelConstructors) {
    // The default constructor gives mode 1 and 200 gold, while the one taking an id and a name
    // leaves both at 0.
    const LevelModel plain;
    EXPECT_EQ(plain.levelId, 1);
    EXPECT_EQ(plain.mode, 1);
    EXPECT_EQ(plain.baseGold, 200);
    const LevelModel named(7, "Oslo");
    EXPECT_EQ(named.levelId, 7);
    EXPECT_EQ(named.levelName, "Oslo");
    EXPECT_FALSE(named.levelSource.has_value()) << "null, not empty";
    EXPECT_EQ(named.mode, 0);
    EXPECT_EQ(named.baseGold, 0);
    EXPECT_TRUE(named.firstTime);

    // Fields are first moved off their reset values, so a field that ResetUserLevel forgets shows
    // up below.
    LevelModel played(3, "x");
    played.totalScore = 9;
    played.collectedCoin = 4;
    played.star = 2;
    played.currentStar = 3;
    played.bestTime = 50;
    played.unlock = true;
    played.firstTime = false;
    played.ResetUserLevel();
    EXPECT_EQ(played.totalScore, 0);
    EXPECT_EQ(played.collectedCoin, 0);
    EXPECT_EQ(played.star, 0);
    EXPECT_EQ(played.currentStar, 0);
    EXPECT_EQ(played.bestTime, 0);
    EXPECT_FALSE(played.unlock);
    EXPECT_TRUE(played.firstTime);
    EXPECT_GT(played.currentTime, 1700000000) << "Unix seconds of now";
}

TEST(Catalogue, TenCarsWithTheirPaints) {
    const auto cars = GarageHelper::GetListCar();
    ASSERT_EQ(cars.Count(), 10);
    const int32_t prices[] = {0, 5000, 7000, 10000, 15000, 20000, 25000, 30000, 40000, 50000};
    const int32_t baseColors[] = {6, 8, 7, 1, 3, 8, 2, 4, 1, 6};
    for (int32_t i = 0; i < 10; ++i) {
        const CarModel& car = *cars[size_t(i)];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(car.carId, i + 1);
        EXPECT_EQ(car.carSource, "Car" + std::to_string(i + 1));
        EXPECT_EQ(car.price, prices[i]);
        EXPECT_EQ(car.baseColor, baseColors[i]);
        EXPECT_TRUE(car.color.Contains(car.baseColor)) << "a car's own paint is one it can take";
        EXPECT_EQ(car.mass, 800.0f);
        EXPECT_FALSE(car.thumbnail.has_value());
        EXPECT_FALSE(car.carDes.has_value());
    }
    EXPECT_EQ(cars[0]->steering, 70.0f);
    EXPECT_EQ(cars[0]->engine, 50.0f);
    EXPECT_EQ(cars[0]->brake, 55.0f);
    EXPECT_EQ(cars[9]->steering, 86.0f);
    EXPECT_EQ(cars[9]->brake, 86.0f);
    // Index 3 is car 4, whose single paint is its base colour 1; car 8 is likewise limited to
    // paint 4.
    EXPECT_EQ(cars[3]->color.Items(), std::vector<int32_t>{1});
    EXPECT_EQ(cars[7]->color.Items(), std::vector<int32_t>{4});
    EXPECT_EQ(cars[1]->color.Items(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 8}));
}

TEST(Catalogue, CarLookupsAndTheBareConstructor) {
    const auto unknown = GarageHelper::GetCarInfo(11);
    EXPECT_EQ(unknown->carId, 1);
    EXPECT_EQ(unknown->carSource, "");
    EXPECT_EQ(unknown->color.Items(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(unknown->baseColor, 1);
    EXPECT_EQ(GarageHelper::GetCarInfo(8)->carSource, "Car8");

    const auto owned = GarageHelper::GetListCarUnlocked();
    ASSERT_EQ(owned.Count(), 1);
    EXPECT_EQ(owned[0]->carId, 1);
    EXPECT_EQ(GarageHelper::GetListColorByCar(*owned[0]).Items(), owned[0]->color.Items());
}

TEST(Catalogue, EightPaints) {
    const auto colors = GarageHelper::GetListColor();
    ASSERT_EQ(colors.size(), 8u);
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(colors[i].colorId, int32_t(i + 1));
        EXPECT_EQ(colors[i].gold, 20000.0f);
        EXPECT_EQ(colors[i].money, 20.0f);
        EXPECT_EQ(colors[i].color.a, 1.0f);
    }
    // Index 3 is paint 4; 203, 72 and 20 out of 255 are about 0.80, 0.28 and 0.08.
    EXPECT_EQ(colors[3].color, (engine::Color{203.0f / 255, 72.0f / 255, 20.0f / 255, 1}));
    EXPECT_EQ(colors[7].color, (engine::Color{1, 235.0f / 255, 4.0f / 255, 1}));
    EXPECT_EQ(GarageHelper::GetColor(1).color, engine::Color::Black());
    const ColorItem fallback = GarageHelper::GetColor(0);
    EXPECT_EQ(fallback.colorId, 1);
    EXPECT_EQ(fallback.color, engine::Color::White()) << "unlike catalogue paint 1";
}

}  // namespace
}  // namespace game
