// The stored profile's cost. Goals: encoding and decoding a full profile (49 levels, 10 owned cars, 8 paints)
// < 200 µs each; SaveGameData with the store's durable write < 10 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/UserData.h"
#include "engine/nrbf/Base64.h"
#include "game/core/GarageHelper.h"
#include "game/core/LevelHelper.h"
#include "game/core/Utility.h"
#include "tests/support/TempDirectory.h"

namespace {

// Measures what a filled player profile costs to encode, to decode and to save. One builder makes
// the profile for all three benchmarks before their timing starts, so the loops hold only the
// conversion or the write. Encoding and decoding stay in memory, while the save case works on the
// default store in a temporary folder.
std::shared_ptr<game::PlayerModel> FullProfile() {
    auto player = std::make_shared<game::PlayerModel>();
    player->levelData = game::LevelHelper::GetListLevel();
    player->listCar = game::GarageHelper::GetListCar();
    for (int32_t id = 1; id <= 8; ++id) player->colorUnlocked.Add(id);
    // Levels 0 to 19 get scores 1000 to 1019, so the level list must hold at least 20 entries.
    for (int32_t i = 0; i < 20; ++i) {
        player->levelData[size_t(i)]->unlock = true;
        player->levelData[size_t(i)]->totalScore = 1000 + i;
    }
    return player;
}

void BM_EncodeProfile_Under200us(benchmark::State& state) {
    const auto player = FullProfile();
    size_t bytes = 0;
    for (auto _ : state) {
        auto stream = game::Utility::ToByteArray(*player);
        bytes = stream.Get().size();
        benchmark::DoNotOptimize(stream);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeProfile_Under200us)->Unit(benchmark::kMicrosecond);

void BM_DecodeProfile_Under200us(benchmark::State& state) {
    // Encoded once, ahead of the loop, so the time is that of decoding alone.
    const auto stream = game::Utility::ToByteArray(*FullProfile()).Take();
    for (auto _ : state) {
        auto player = game::Utility::FromByteArray(stream);
        benchmark::DoNotOptimize(player);
    }
}
BENCHMARK(BM_DecodeProfile_Under200us)->Unit(benchmark::kMicrosecond);

// Encoding, Base64 and the SQLite write that is durable when SetString returns.
void BM_SaveGameData_Under10ms(benchmark::State& state) {
    const testsupport::TempDirectory folder("velmora-bench-profile");
    // The directory changes before the store is reset, so that the saves go to the temporary
    // folder.
    engine::UserData::SetDirectory(folder.Path());
    engine::KeyValueStore::ResetDefault();
    const auto player = FullProfile();
    for (auto _ : state) {
        if (!game::Utility::SaveGameData(*player)) state.SkipWithError("the store refused the write");
    }
    // Locals are destroyed in reverse order, so the folder outlives this call and the store is
    // reset while its directory still exists.
    engine::KeyValueStore::ResetDefault();
}
BENCHMARK(BM_SaveGameData_Under10ms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
