// The levels' proofs, timed: planning each level's route from its start for the largest car (goal < 1 s); the
// hint as it runs (the map made, then plans from 24 seeded poses near the level's route; goal: the worst < 0.5 s);
// and a whole level driven by the autopilot on the real physics without rendering (goal >= 500 x real time; the
// counter "x_real_time" is game seconds per wall second, the first plan included; "x_driving" leaves it out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Resources.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/autopilot/LevelTask.h"
#include "game/planning/FootprintMap.h"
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

// Poses a player can have driven to: around the level's own route from its start, off it by up to 0.6 m and
// 30 degrees, where the car keeps the planner's margin and which the car can drive to from the level's start
// (a pose at an angle in a narrow street may have no way in at all: no player stands there). Seeded by the
// level, so every run plans the same ones.
std::vector<game::planning::Pose2> ReachablePoses(const game::planning::FootprintMap& map,
                                                  const game::planning::CarShape& shape,
                                                  const game::planning::Pose2& start,
                                                  const game::planning::Route& route, int level, int count) {
    std::mt19937 random(static_cast<unsigned>(level) * 7919u);
    std::uniform_real_distribution<double> along(0.0, route.length), offset(-0.6, 0.6), turn(-0.52, 0.52);
    const double margin = game::autopilot::LevelPlannerSettings().margin;
    std::vector<game::planning::Pose2> poses;
    for (int tries = 0; tries < count * 50 && static_cast<int>(poses.size()) < count; ++tries) {
        const double at = along(random);
        const auto point = std::lower_bound(route.points.begin(), route.points.end(), at,
                                            [](const game::planning::RoutePoint& p, double d) { return p.distance < d; });
        if (point == route.points.end()) continue;
        const game::planning::Pose2& base = point->pose;
        const double side = offset(random);
        const game::planning::Pose2 pose{base.x - std::sin(base.heading) * side, base.y + std::cos(base.heading) * side,
                                         game::planning::WrapAngle(base.heading + turn(random))};
        if (shape.Clearance(map, pose) < margin) continue;
        if (game::planning::PlanRoute(map, shape, start, {pose}, game::autopilot::HintPlannerSettings())) {
            poses.push_back(pose);
        }
    }
    return poses;
}

void BM_HintLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
    tools::LevelScene scene(level, false);
    double readMs = 0, mapMs = 0;
    std::vector<double> plans;
    int failed = 0;
    int worstExpansions = 0;
    const auto since = [](std::chrono::steady_clock::time_point began) {
        return 1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    for (auto _ : state) {
        // As the hint opens: the level's shapes read on the main thread, then its map made on the worker.
        auto began = std::chrono::steady_clock::now();
        auto query = game::autopilot::LevelRouteQuery(*scene.level, {});
        readMs = since(began);
        if (!query) {
            state.SkipWithError("the level cannot be read");
            break;
        }
        began = std::chrono::steady_clock::now();
        const auto map = game::autopilot::MakeFootprintMap(query.Get().level);
        mapMs = since(began);
        const auto& q = query.Get();
        const game::planning::Pose2 start = game::autopilot::StartPose(*scene.level, q.shape);
        const auto reference =
            game::planning::PlanRoute(*map, q.shape, start, q.level.goals, game::autopilot::LevelPlannerSettings());
        if (!reference) {
            state.SkipWithError("no route from the start");
            break;
        }
        plans.clear();
        failed = 0;
        double total = 0;
        worstExpansions = 0;
        for (const game::planning::Pose2& pose : ReachablePoses(*map, q.shape, start, reference.Get(), level, 24)) {
            began = std::chrono::steady_clock::now();
            const auto route = game::planning::PlanRoute(*map, q.shape, pose, q.level.goals, q.settings);
            plans.push_back(since(began));
            total += plans.back() / 1000.0;
            if (!route) ++failed;
            if (route) worstExpansions = std::max(worstExpansions, route.Get().expansions);
        }
        state.SetIterationTime(total);
    }
    std::sort(plans.begin(), plans.end());
    state.counters["poses"] = static_cast<double>(plans.size());
    state.counters["failed"] = failed;
    state.counters["median_ms"] = plans.empty() ? 0 : plans[plans.size() / 2];
    state.counters["worst_ms"] = plans.empty() ? 0 : plans.back();
    state.counters["worst_expansions"] = worstExpansions;
    state.counters["map_ms"] = mapMs;
    // What the player waits for at worst: the map and the slowest plan (goal < 500 ms); the main thread only reads.
    state.counters["hint_worst_ms"] = mapMs + (plans.empty() ? 0 : plans.back());
    state.counters["main_thread_ms"] = readMs;
}
BENCHMARK(BM_HintLevel)->DenseRange(1, kLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Name("Hint plans on level N from 24 random reachable poses");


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
