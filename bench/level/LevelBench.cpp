// The real levels in the real MainScene, timed. Reload: MainScene for level N loaded from a running level N-1
// through the SceneManager, as the complete popup's Next does, up to the end of the new level's first frame
// (goal < 100 ms; level 1 is reloaded from itself, as Retry does). Frame: one level frame offscreen at 1280x720
// on Mesa's llvmpipe with the level's props, the car and the in-level canvas (goal >= 100 fps with all cores,
// >= 40 with LP_NUM_THREADS=2). Run: build/default/bench/level/bench_level
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/GameFolder.h"
#include "bench/support/OffscreenFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiOverlay.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelController.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A headless run of MainScene on a private user data folder whose profile has the first ten levels open.
class LevelRun {
public:
    LevelRun() { game::MainScene::Register(engine.GetSceneManager()); }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Opens MainScene on `level` and runs `frames` frames (the opening sweep, the car settling).
    [[nodiscard]] bool Open(int level, int frames) {
        const std::shared_ptr<game::PlayerModel> profile = game::Utility::LoadGameData();
        game::GameController::MergeLevels(*profile);
        for (int open = 1; open <= 10; ++open) profile->UnlockLevel(open);
        profile->currentLevel = level;
        if (!game::Utility::SaveGameData(*profile)) return false;
        if (!engine.GetSceneManager().LoadSceneNow(game::LocalConfig::sceneName[2])) return false;
        engine.RunFrames(1 + frames);
        return game::GameController::Instance() != nullptr;
    }

    // The level the next MainScene load plays, in the running bootstrap's profile (as the complete popup sets it).
    [[nodiscard]] bool SetLevel(int level) {
        game::GameController* bootstrap = game::GameController::Instance();
        if (!bootstrap || !bootstrap->_player) return false;
        bootstrap->_player->currentLevel = level;
        return true;
    }

    // Runs frames until the opening sweep has ended and the in-level canvas shows (at most `frames`).
    [[nodiscard]] bool RunUntilInPlay(int frames) {
        for (int i = 0; i < frames; ++i) {
            const game::LevelController* controller = game::LevelController::Instance();
            const engine::GameObject* canvas = controller ? controller->IngameCanvas.Get() : nullptr;
            if (canvas && canvas->IsActiveInHierarchy()) return true;
            engine.RunFrames(1);
        }
        return false;
    }

    // True when the level controller laid out `level` (its layout object is a child of the controller).
    [[nodiscard]] static bool Plays(int level) {
        const game::LevelController* controller = game::LevelController::Instance();
        const std::string name = "Lv " + std::to_string(level);
        if (!controller) return false;
        const engine::Transform& holder = controller->GetGameObject().GetTransform();
        for (int i = 0; i < holder.GetChildCount(); ++i) {
            if (holder.GetChild(i)->GetGameObject().name.rfind(name, 0) == 0) return true;
        }
        return false;
    }

    engine::Engine engine;

private:
    bench::GameFolder folder{"level", VELMORA_DATA_DIR, kWidth, kHeight};
};

void BM_ReloadLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    LevelRun run;
    if (!run.Open(level > 1 ? level - 1 : 1, 30)) {
        state.SkipWithError("MainScene did not open");
        return;
    }
    engine::SceneManager& scenes = run.engine.GetSceneManager();
    for (auto _ : state) {
        if (!run.SetLevel(level)) {
            state.SkipWithError("no bootstrap profile");
            break;
        }
        const auto began = std::chrono::steady_clock::now();
        scenes.LoadSceneAsync(game::LocalConfig::sceneName[2]);
        run.engine.RunFrames(1);  // the load completes at the frame's start; the new objects start in it
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!LevelRun::Plays(level)) {
            state.SkipWithError("the reloaded scene does not play the level");
            break;
        }
        if (!run.SetLevel(level > 1 ? level - 1 : 1)) break;  // back to the level before, untimed
        scenes.LoadSceneAsync(game::LocalConfig::sceneName[2]);
        run.engine.RunFrames(30);
    }
    state.SetLabel("goal: < 100 ms");
}
BENCHMARK(BM_ReloadLevel)->DenseRange(1, 10)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Name("MainScene reload for level N from level N-1");

void BM_LevelFrame(benchmark::State& state) {
    std::string error;
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto run = std::make_unique<LevelRun>();
    auto renderer = std::make_unique<engine::SceneRenderer>();
    engine::UiOverlay::Install();
    const int level = static_cast<int>(state.range(0));
    if (!run->Open(level, 0) || !LevelRun::Plays(level) || !run->RunUntilInPlay(60 * 30)) {
        state.SkipWithError("the level did not come into play");
        return;
    }
    run->engine.RunFrames(60);  // the car settles on its start
    const engine::RenderTarget target{context->GetFramebuffer(), kWidth, kHeight};
    bench::TimeOffscreenFrames(state, run->engine, *renderer, target,
                              "goal at 1280x720: >= 100 fps, >= 40 with LP_NUM_THREADS=2");
    run.reset();
    renderer.reset();
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)
    ->Name("Level N frame at 1280x720 (props, car, canvas)");

}  // namespace

BENCHMARK_MAIN();
