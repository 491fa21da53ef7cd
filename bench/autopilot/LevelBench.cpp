// The levels' proofs, timed: planning each level's route from its start for the largest car (goal < 1 s), and a
// whole level driven by the autopilot on the real physics without rendering (goal >= 500 x real time; the
// counter "x_real_time" is game seconds per wall second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/FootprintMap.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_Settings.h"

namespace {

using game::autopilot::Autopilot;

// One level laid out in a scene of its own, with the car on its start slot and the driving controls.
struct LevelScene {
    engine::Engine engine;
    engine::GameObject* level = nullptr;
    game::Valtro_CarControllerV3* car = nullptr;
    game::Valtro_MobileButtons* controls = nullptr;
    game::planning::CarShape shape;

    explicit LevelScene(int number, bool withCar) {
        engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
        game::autopilot::AutopilotComponents::RegisterLevelTypes();
        game::Valtro_Settings::Instance()->useSteeringWheelForSteering = false;
        engine.GetSceneManager().Register("Level", 0, [this, number, withCar](engine::Scene&) {
            level = engine::Resources::Instantiate("Data/Levels/Lv " + std::to_string(number));
            if (!withCar || !level) return;
            engine::GameObject* object = engine::Resources::Instantiate("Car/Car5");
            const engine::Transform& start = level->GetTransform().GetChild(0)->GetGameObject().GetTransform();
            object->GetTransform().SetPositionAndRotation(start.GetPosition(), start.GetRotation());
            car = object->GetComponent<game::Valtro_CarControllerV3>();
            controls = engine::Resources::Instantiate("UI/DrivingControls")->GetComponent<game::Valtro_MobileButtons>();
        });
        engine.GetSceneManager().LoadSceneNow("Level");
        engine.RunFrames(1);
        shape = game::autopilot::LargestCar().Get().shape;
    }
};

void BM_PlanLevel(benchmark::State& state) {
    LevelScene scene(static_cast<int>(state.range(0)), false);
    const auto footprint = game::autopilot::BuildLevelFootprint({scene.level}, scene.shape);
    const game::planning::Pose2 start = game::autopilot::StartPose(*scene.level, scene.shape);
    double length = 0;
    for (auto _ : state) {
        auto legs = game::autopilot::PlanLevel(footprint.Get(), scene.shape, start);
        if (!legs) {
            state.SkipWithError("no route");
            break;
        }
        length = 0;
        for (const game::planning::Route& leg : legs.Get()) length += leg.length;
    }
    state.counters["route_m"] = length;
}
BENCHMARK(BM_PlanLevel)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Name("Plan level N from its start");

void BM_AutopilotLevel(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0, planSeconds = 0, replans = 0, expansions = 0;
    for (auto _ : state) {
        LevelScene scene(static_cast<int>(state.range(0)), true);
        scene.engine.RunFrames(90);  // the car settles and its engine starts
        auto footprint = game::autopilot::BuildLevelFootprint({scene.level}, scene.shape);
        game::autopilot::AutopilotTask task = game::autopilot::TaskForLevel(footprint.Get(), scene.shape);
        Autopilot* pilot = scene.car->GetGameObject().AddComponent<Autopilot>();
        const auto began = std::chrono::steady_clock::now();
        pilot->Engage(*scene.car, *scene.controls, task);
        planSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        int frames = 0;
        while ((pilot->GetState() == Autopilot::State::Driving || pilot->GetState() == Autopilot::State::Riding) &&
               frames < 60 * 180) {
            scene.engine.RunFrames(1);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += frames / 60.0;
        replans += pilot->GetReplans();
        expansions += pilot->GetFirstRoute().expansions;
        if (pilot->GetState() != Autopilot::State::Arrived) state.SkipWithError("the autopilot did not park");
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    // The first plan (from where the car settled) is part of the play: it shows how much of the time it takes.
    state.counters["plan_ms"] = 1000.0 * planSeconds / static_cast<double>(state.iterations());
    state.counters["expansions"] = expansions / static_cast<double>(state.iterations());
    state.counters["replans"] = replans / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_AutopilotLevel)->DenseRange(1, 10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Name("Autopilot plays level N (Car5, no rendering)");

}  // namespace

BENCHMARK_MAIN();
