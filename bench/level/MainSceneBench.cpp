// What "Next" on the results costs: MainScene loaded again, the old attempt's objects gone, the next level's
// layout and car made and started (their first frame run). Goal: under 100 ms per reload.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UserData.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRegistration.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelController.h"

namespace {

// Times a reload of MainScene through a headless engine that keeps its user data in a temporary
// folder. A profile holding the level from the benchmark argument is saved before the first load,
// and each timed pass then queues the same scene again and runs one frame. The saved level is not
// changed between passes, so every reload asks for the same one. The folder, key-value store and
// data root must be set before the engine and the profile use them.
void BM_MainSceneReload(benchmark::State& state) {
    // The process id keeps two benchmark processes running at once from sharing, and deleting, one
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora_bench_level_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
    {
        // This inner block ends the lives of the engine and the sound device before the store is
        // reset and the folder removed below.
        const std::unique_ptr<engine::AudioDevice> sound = engine::AudioDevice::OpenLoopback();
        engine::Engine engine;
        engine::RenderModule::Register();
        engine::RegisterUiComponents();
        engine::Device::SetScreen(1280, 720, 96.0f);
        game::MainScene::Register(engine.GetSceneManager());
        game::PlayerModel profile;
        game::GameController::MergeLevels(profile);
        profile.currentLevel = static_cast<int>(state.range(0));
        (void)game::Utility::SaveGameData(profile);
        engine.GetSceneManager().LoadSceneNow(game::LocalConfig::sceneName[2]);
        engine.RunFrames(1);
        for (auto _ : state) {
            engine.GetSceneManager().LoadSceneAsync(game::LocalConfig::sceneName[2]);
            // The load is only requested above, so the frame has to be inside the timed loop for
            // its cost to count.
            engine.RunFrames(1);
            benchmark::DoNotOptimize(game::LevelController::Instance());
        }
        // Checked once after the loop, so the check itself adds nothing to the timing.
        if (!game::LevelController::Instance() || !game::LevelController::Instance()->Car) {
            state.SkipWithError("the level did not load");
        }
    }
    engine::KeyValueStore::ResetDefault();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MainSceneReload)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
