// A level's autopilot task.
#include "game/autopilot/LevelTask.h"

#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"

namespace game::autopilot {

engine::Result<RouteQuery> LevelRouteQuery(engine::GameObject& layout, const planning::Pose2& start) {
    const engine::Result<Envelope> envelope = LargestCar();
    if (!envelope) return envelope.Failure();
    engine::Result<LevelFootprint> footprint = CollectLevelFootprint({&layout}, envelope.Get().shape);
    if (!footprint) return footprint.Failure();
    if (!footprint.Get().hasSlot) return engine::Error{"the level has no armed slot"};
    return RouteQuery{footprint.Take(), envelope.Get().shape, start, LevelPlannerSettings()};
}

AutopilotTask TaskFor(const RouteQuery& query, std::shared_ptr<const planning::FootprintMap> map) {
    AutopilotTask task;
    task.map = std::move(map);
    task.shape = query.shape;
    task.goals = query.level.goals;
    task.settings = query.settings;
    return task;
}

engine::Result<AutopilotTask> LevelTask(engine::GameObject& layout) {
    engine::Result<RouteQuery> query = LevelRouteQuery(layout, {});
    if (!query) return query.Failure();
    return TaskFor(query.Get(), MakeFootprintMap(query.Get().level));
}

}  // namespace game::autopilot
