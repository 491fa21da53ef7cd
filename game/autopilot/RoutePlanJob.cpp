// Route planning off the main thread.
#include "game/autopilot/RoutePlanJob.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Schedulers.h"
#include "game/planning/FootprintMap.h"
#include "sdk/core/MainThreadHandoff.h"

namespace game::autopilot {

RoutePlanJob::RoutePlanJob() : handoff(sdk::MainThreadHandoff::ForCurrentEngine()) {
    if (engine::Engine* current = engine::Engine::Current()) queue = &current->GetMainThreadQueue();
}

RoutePlanJob::~RoutePlanJob() {
    if (handoff) handoff->Close();
}

void RoutePlanJob::Start(RouteQuery query, Done done) {
    const uint64_t wanted = ++generation;
    if (!VELMORA_ASSERT(handoff && queue, "a route is planned inside a running engine")) {
        done(engine::Error{"no engine to hand the route back to"});
        return;
    }
    busy = true;
    queue->Promise();
    worker.Post([this, wanted, query = std::move(query), done = std::move(done), back = handoff, promised = queue]() mutable {
        // The promise is kept however the plan ends (a throw included): a fixed-time frame waits on it.
        struct Keep {
            engine::MainThreadQueue* queue;
            ~Keep() { queue->Fulfil(); }
        } keep{promised};
        std::shared_ptr<const planning::FootprintMap> map = query.level.map;
        if (!map) map = MakeFootprintMap(query.level);
        engine::Result<planning::Route> planned =
            planning::PlanRoute(*map, query.shape, query.start, query.level.goals, query.settings);
        engine::Result<PlannedRoute> route = planned ? engine::Result<PlannedRoute>(PlannedRoute{planned.Take(), map})
                                                     : engine::Result<PlannedRoute>(planned.Failure());
        // The handoff runs this on the main thread only while the job is alive (it closes it as it goes).
        back->Post([this, wanted, done = std::move(done), route = std::move(route)]() mutable {
            if (wanted != generation) return;
            busy = false;
            done(std::move(route));
        });
    });
}

void RoutePlanJob::Cancel() {
    ++generation;
    busy = false;
}

}  // namespace game::autopilot
