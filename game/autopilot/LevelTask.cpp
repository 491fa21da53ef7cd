// A level's autopilot task.
#include "game/autopilot/LevelTask.h"

#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"

namespace game::autopilot {

engine::Result<AutopilotTask> LevelTask(engine::GameObject& layout) {
    const engine::Result<Envelope> envelope = LargestCar();
    if (!envelope) return envelope.Failure();
    engine::Result<LevelFootprint> footprint = BuildLevelFootprint({&layout}, envelope.Get().shape);
    if (!footprint) return footprint.Failure();
    if (!footprint.Get().hasSlot) return engine::Error{"the level has no armed slot"};
    AutopilotTask task;
    task.map = footprint.Get().map;
    task.shape = envelope.Get().shape;
    task.goals = footprint.Get().goals;
    task.settings = LevelPlannerSettings();
    return task;
}

}  // namespace game::autopilot
