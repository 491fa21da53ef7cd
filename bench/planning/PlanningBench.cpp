// Route planning on a tight car-park row: the route a "show me" hint or the autopilot asks for (goal < 1 s; a
// hint wants well under 100 ms).
#include <benchmark/benchmark.h>

#include "game/planning/FootprintMap.h"
#include "game/planning/RoutePlanner.h"

namespace {

using namespace game::planning;

// A 40 x 24 lot: a row of parked cars against the back wall, one bay free; the largest car.
FootprintMap BayRow(double bayWidth) {
    FootprintMap map(0.0, 0.0, 40.0, 24.0, 0.05);
    for (int i = -4; i <= 4; ++i) {
        if (i != 0) map.AddBox({20.0 + i * bayWidth, 19.5, 0.95, 2.3, 0.0});
    }
    map.AddBox({20.0, 23.0, 20.0, 0.5, 0.0});
    map.Build();
    return map;
}

const CarShape kBigCar{4.6, 1.9, 1.0, 5.6};

void BM_BuildMap(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BayRow(2.5));
}
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMillisecond)->Name("Distance map of a 40x24 m lot (5 cm cells)");

void BM_ReverseIntoBay(benchmark::State& state) {
    const double bayWidth = static_cast<double>(state.range(0)) / 100.0;
    const FootprintMap map = BayRow(bayWidth);
    const Pose2 goal{20.0, 19.5 + 1.3, -kPi / 2};
    PlannerSettings settings;
    settings.margin = 0.2;
    int expansions = 0;
    for (auto _ : state) {
        engine::Result<Route> route = PlanRoute(map, kBigCar, {6.0, 12.0, 0.0}, {goal}, settings);
        if (!route.Ok()) {
            state.SkipWithError(route.Failure().message.c_str());
            break;
        }
        expansions = route.Get().expansions;
    }
    state.counters["expansions"] = expansions;
}
BENCHMARK(BM_ReverseIntoBay)
    ->Arg(300)
    ->Arg(250)
    ->Arg(240)
    ->Unit(benchmark::kMillisecond)
    ->Name("Reverse into a bay (width cm; goal < 1000 ms)");

}  // namespace

BENCHMARK_MAIN();
