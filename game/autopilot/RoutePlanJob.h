// Plans a route on a worker thread and hands the result to the main thread: a plan may take longer than a
// frame, and the game must not stall while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Result.h"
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

namespace game::planning {
class FootprintMap;
}

namespace game::autopilot {

struct RouteQuery {
    std::shared_ptr<const planning::FootprintMap> map;  // shared with the worker, never changed once built
    planning::CarShape shape;
    planning::Pose2 start;
    std::vector<planning::Pose2> goals;
    planning::PlannerSettings settings;
};

class RoutePlanJob {
public:
    using Done = std::function<void(engine::Result<planning::Route>&&)>;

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
