// The autopilot's task for a level in play: its footprint and the armed slot's goals for the largest car, so the
// route a hint draws and the one the autopilot drives are the same for whichever car the player brings.
#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/RoutePlanJob.h"

namespace engine {
class GameObject;
}

namespace game::autopilot {

// `layout` is the level's layout object (the car, tagged "Player", is left out wherever it is). Fails with the
// reason when the cars cannot be measured or the level has no armed slot.
[[nodiscard]] engine::Result<AutopilotTask> LevelTask(engine::GameObject& layout);

// The same level read for a hint's plan from `start` on a worker (HintPlannerSettings): the shapes only, the map
// is made there.
[[nodiscard]] engine::Result<RouteQuery> LevelRouteQuery(engine::GameObject& layout, const planning::Pose2& start);

// The task of driving a route planned for `query` on `map`.
[[nodiscard]] AutopilotTask TaskFor(const RouteQuery& query, std::shared_ptr<const planning::FootprintMap> map);

}  // namespace game::autopilot
