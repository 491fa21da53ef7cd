// A level's autopilot task.
#include "game/autopilot/LevelTask.h"

#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/world/PlatformAnimator.h"

namespace game::autopilot {

engine::Result<RouteQuery> LevelRouteQuery(engine::GameObject& layout, const planning::Pose2& start) {
    const engine::Result<Envelope> envelope = LargestCar();
    if (!envelope) return envelope.Failure();
    engine::Result<LevelFootprint> footprint = CollectLevelFootprint({&layout}, envelope.Get().shape);
    if (!footprint) return footprint.Failure();
    if (!footprint.Get().hasSlot) return engine::Error{"the level has no armed slot"};
    LevelFootprint level = footprint.Take();
    // Until a platform on the way has carried the car, the way leads onto it first: that is the leg to show.
    for (const PlatformStop& stop : level.platforms) {
        if (const PlatformAnimator* platform = stop.platform.Get(); platform && !platform->Finished()) {
            level.goals = stop.goals;
            break;
        }
    }
    return RouteQuery{std::move(level), envelope.Get().shape, start, HintPlannerSettings()};
}

AutopilotTask TaskFor(const RouteQuery& query, std::shared_ptr<const planning::FootprintMap> map) {
    AutopilotTask task;
    task.map = std::move(map);
    task.shape = query.shape;
    task.goals = query.level.goals;
    task.settings = query.settings;
    // Only the leg into the slot ends in its trigger (a hint's leg may end on a platform).
    if (query.level.hasSlot && query.level.platforms.empty()) task.trigger = query.level.trigger;
    return task;
}

engine::Result<AutopilotTask> LevelTask(engine::GameObject& layout) {
    const engine::Result<Envelope> envelope = LargestCar();
    if (!envelope) return envelope.Failure();
    // The whole way, with a stage for each platform it rides.
    const engine::Result<LevelFootprint> footprint = BuildLevelFootprint({&layout}, envelope.Get().shape);
    if (!footprint) return footprint.Failure();
    if (!footprint.Get().hasSlot) return engine::Error{"the level has no armed slot"};
    return TaskForLevel(footprint.Get(), envelope.Get().shape);
}

}  // namespace game::autopilot
