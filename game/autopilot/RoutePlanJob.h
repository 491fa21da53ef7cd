// Plans a route on a worker thread, making the level's map there first when it is not made yet, and hands the
// result to the main thread: both may take longer than a frame, and the game must not stall while they run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/CarShape.h"
#include "game/planning/Pose2.h"
#include "game/planning/RoutePlanner.h"
#include "sdk/core/WorkerThread.h"

namespace engine {
class MainThreadQueue;
}

namespace sdk {
class MainThreadHandoff;
}

namespace game::autopilot {

struct RouteQuery {
    LevelFootprint level;  // the shapes and the goals; a map it lacks is made on the worker (MakeFootprintMap)
    planning::CarShape shape;
    planning::Pose2 start;
    planning::PlannerSettings settings;
};

struct PlannedRoute {
    planning::Route route;
    std::shared_ptr<const planning::FootprintMap> map;  // the map it was planned on, for driving it afterwards
};

class RoutePlanJob {
public:
    using Done = std::function<void(engine::Result<PlannedRoute>&&)>;

    // Main thread, inside a running engine: results come back through its main-thread queue.
    RoutePlanJob();
    // Drops any result still to come; waits for a plan under way to finish.
    ~RoutePlanJob();
    RoutePlanJob(const RoutePlanJob&) = delete;
    RoutePlanJob& operator=(const RoutePlanJob&) = delete;

    // Main thread. `done` runs on the main thread at the start of a later frame, with the route or why there is
    // none. A newer Start or a Cancel supersedes a plan still running: its result is dropped.
    void Start(RouteQuery query, Done done);
    void Cancel();
    [[nodiscard]] bool Busy() const { return busy; }

private:
    std::shared_ptr<sdk::MainThreadHandoff> handoff;
    engine::MainThreadQueue* queue = nullptr;  // where the result is promised
    uint64_t generation = 0;  // main thread only: the plan whose result is wanted
    bool busy = false;
    sdk::WorkerThread worker;  // last: it is joined before the rest goes
};

}  // namespace game::autopilot
