// The real GarageScene, timed. Frame: one garage frame offscreen at 1280x720 on Mesa's llvmpipe with the showroom
// car on its turntable and the main panel, once with the paint list open and once under the level selection
// (goal >= 60 fps with LP_NUM_THREADS=2). Level selection: the play button's open of the level selection, its
// page of ten tiles filled from the profile, to the end of the frame after it (goal < 5 ms).
// Run: build/default/bench/garage/bench_garage
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/GameFolder.h"
#include "bench/support/OffscreenFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiOverlay.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/garage/CarModify.h"
#include "game/garage/GarageController.h"
#include "game/garage/GarageScene.h"
#include "game/ui/pupSelectLevel.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kPanel = "GarageCanvas/MainMenu";
constexpr const char* kLevels = "GarageCanvas/pupSelectLevel";

// A headless run of GarageScene on a private user data folder whose player has chosen a language and opened the
// first ten levels, so no first-run popup covers the garage.
class GarageRun {
public:
    GarageRun() { game::GarageScene::Register(engine.GetSceneManager()); }
    ~GarageRun() { engine.GetSceneManager().UnloadAll(); }
    GarageRun(const GarageRun&) = delete;
    GarageRun& operator=(const GarageRun&) = delete;

    // Opens the garage and runs two seconds of it (the showroom's entrance, the panel's tweens).
    [[nodiscard]] bool Open() {
        game::PlayerModel profile;
        profile.chooseLang = true;
        for (int open = 1; open <= 10; ++open) profile.UnlockLevel(open);
        if (!game::Utility::SaveGameData(profile)) return false;
        if (!engine.GetSceneManager().LoadSceneNow(game::LocalConfig::sceneName[1])) return false;
        engine.RunFrames(120);
        return Panel() != nullptr;
    }

    [[nodiscard]] game::CarModify* Panel() const {
        engine::GameObject* panel = Find(kPanel);
        return panel ? panel->GetComponent<game::CarModify>() : nullptr;
    }
    [[nodiscard]] game::pupSelectLevel* LevelSelection() const {
        engine::GameObject* popup = Find(kLevels);
        return popup ? popup->GetComponent<game::pupSelectLevel>() : nullptr;
    }
    [[nodiscard]] engine::GameObject* Find(const std::string& path) const {
        engine::Scene* scene = engine.GetSceneManager().GetActiveScene();
        return scene ? scene->Find(path) : nullptr;
    }

    mutable engine::Engine engine;

private:
    bench::GameFolder folder{"garage", VELMORA_DATA_DIR, kWidth, kHeight};
};

enum class Over { PaintList, LevelSelection };

void BM_GarageFrame(benchmark::State& state) {
    std::string error;
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto run = std::make_unique<GarageRun>();
    auto renderer = std::make_unique<engine::SceneRenderer>();
    engine::UiOverlay::Install();
    if (!run->Open()) {
        state.SkipWithError("the garage did not open");
        return;
    }
    const auto over = static_cast<Over>(state.range(0));
    if (over == Over::PaintList) run->Panel()->OnColor();
    if (over == Over::LevelSelection) run->Panel()->OnPlay();
    run->engine.RunFrames(120);  // the list's cascade or the popup's entrance
    const engine::GameObject* shown = over == Over::PaintList ? run->Find(std::string(kPanel) + "/ListPanel") : run->Find(kLevels);
    if (!shown || !shown->IsActiveInHierarchy()) {
        state.SkipWithError("the list or popup did not open");
        return;
    }
    const engine::RenderTarget target{context->GetFramebuffer(), kWidth, kHeight};
    bench::TimeOffscreenFrames(state, run->engine, *renderer, target, "goal at 1280x720: >= 60 fps with LP_NUM_THREADS=2");
    run.reset();
    renderer.reset();
}
BENCHMARK(BM_GarageFrame)->Arg(static_cast<int>(Over::PaintList))->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(1.0)->Name("Garage frame at 1280x720 with the paint list");
BENCHMARK(BM_GarageFrame)->Arg(static_cast<int>(Over::LevelSelection))->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(1.0)->Name("Garage frame at 1280x720 under the level selection");

void BM_OpenLevelSelection(benchmark::State& state) {
    GarageRun run;
    if (!run.Open()) {
        state.SkipWithError("the garage did not open");
        return;
    }
    for (auto _ : state) {
        game::CarModify* panel = run.Panel();
        game::pupSelectLevel* levels = run.LevelSelection();
        if (!panel || !levels) {
            state.SkipWithError("no main panel or level selection");
            break;
        }
        const auto began = std::chrono::steady_clock::now();
        panel->OnPlay();
        run.engine.RunFrames(1);  // the frame that lays out the page it filled
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!levels->GetGameObject().IsActiveInHierarchy()) {
            state.SkipWithError("the level selection did not open");
            break;
        }
        run.engine.RunFrames(29);  // its entrance, untimed
        levels->OnClose();
        run.engine.RunFrames(30);
    }
    state.SetLabel("goal: < 5 ms");
}
BENCHMARK(BM_OpenLevelSelection)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Name("Level selection opened from the garage, its page filled");

}  // namespace

BENCHMARK_MAIN();
