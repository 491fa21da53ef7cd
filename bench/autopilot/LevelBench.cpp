// The levels' proofs, timed: planning each level's route from its start for the largest car (goal < 1 s), and a
// whole level driven by the autopilot on the real physics without rendering (goal >= 500 x real time; the
// counter "x_real_time" is game seconds per wall second, the first plan included; "x_driving" leaves it out).
#include <benchmark/benchmark.h>

#include "engine/core/Resources.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/RoutePlanner.h"
#include "tools/levelmap/LevelDrive.h"

namespace {

constexpr int kLevels = 49;

void BM_PlanLevel(benchmark::State& state) {
    engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
    tools::LevelScene scene(static_cast<int>(state.range(0)), false);
    const auto footprint = game::autopilot::BuildLevelFootprint({scene.level}, scene.shape);
    const game::planning::Pose2 start = game::autopilot::StartPose(*scene.level, scene.shape);
    double length = 0;
    int expansions = 0;
    for (auto _ : state) {
        auto legs = game::autopilot::PlanLevel(footprint.Get(), scene.shape, start);
        if (!legs) {
            state.SkipWithError("no route");
            break;
        }
        length = 0;
        expansions = 0;
        for (const game::planning::Route& leg : legs.Get()) {
            length += leg.length;
            expansions += leg.expansions;
        }
    }
    state.counters["route_m"] = length;
    state.counters["expansions"] = expansions;
}
BENCHMARK(BM_PlanLevel)->DenseRange(1, kLevels)->Unit(benchmark::kMillisecond)->Name("Plan level N from its start");

void BM_AutopilotLevel(benchmark::State& state) {
    engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
    double gameSeconds = 0, wallSeconds = 0, planSeconds = 0, replans = 0, expansions = 0;
    for (auto _ : state) {
        tools::LevelScene scene(static_cast<int>(state.range(0)), true);
        const tools::DriveResult drive = tools::DriveLevel(scene);
        state.SetIterationTime(drive.wallSeconds);
        wallSeconds += drive.wallSeconds;
        gameSeconds += drive.gameSeconds;
        planSeconds += drive.planSeconds;
        replans += drive.replans;
        expansions += drive.expansions;
        if (!drive.arrived) state.SkipWithError("the autopilot did not park");
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds / iterations;
    // The first plan (from where the car settled) is part of the play: it shows how much of the time it takes.
    state.counters["plan_ms"] = 1000.0 * planSeconds / iterations;
    state.counters["expansions"] = expansions / iterations;
    state.counters["replans"] = replans / iterations;
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    // The same without the first plan: how fast the car is driven once it knows its way.
    state.counters["x_driving"] = wallSeconds > planSeconds ? gameSeconds / (wallSeconds - planSeconds) : 0;
}
BENCHMARK(BM_AutopilotLevel)->DenseRange(1, kLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Name("Autopilot plays level N (Car5, no rendering)");

}  // namespace

BENCHMARK_MAIN();
