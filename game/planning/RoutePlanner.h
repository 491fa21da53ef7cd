// Plans a car's route to a parking pose: hybrid A* over (x, y, heading) with forward and reverse arcs, a
// Reeds-Shepp shot at the goal, and collision checks on the level's distance map. The same query always gives
// the same route.
#pragma once

#include <vector>

#include "engine/core/Result.h"
#include "game/planning/CarShape.h"
#include "game/planning/Pose2.h"

namespace game::planning {

class FootprintMap;

struct RoutePoint {
    Pose2 pose;
    bool forward = true;
    double distance = 0.0;  // along the route from its start, metres
};

struct Route {
    std::vector<RoutePoint> points;  // every `PlannerSettings::sampleSpacing` metres, start and goal included
    double length = 0.0;
    int manoeuvres = 0;         // changes of direction (forward to reverse or back)
    double minClearance = 0.0;  // the smallest body-to-obstacle gap along the route (a lower bound)
    int expansions = 0;         // search effort, for measurements
};

struct PlannerSettings {
    double margin = 0.15;          // the body keeps at least this gap to every obstacle, metres
    double gridCell = 0.25;        // search cell for (x, y), metres
    int headingBins = 72;          // search cells for the heading (5 degrees)
    double step = 0.5;             // arc length of one motion, metres
    double sampleSpacing = 0.1;    // collision checks and route points, metres
    double reverseFactor = 1.5;    // a metre driven backwards costs this much
    double switchPenalty = 3.0;    // a change of direction costs this many metres
    double steerPenalty = 0.05;    // per metre at full lock
    double heuristicWeight = 1.2;  // > 1 trades optimality for speed (bounded suboptimal)
    // A search still going after `relaxAfter` steps (0: never) goes on with `relaxedWeight`: from a pose the
    // usual weight floods (a car at an angle to a tight slot), a greedier route now is worth more than a
    // shorter one later; every further `relaxAfter` steps the weight doubles again. Searches that end sooner are
    // untouched.
    int relaxAfter = 0;
    double relaxedWeight = 4.0;
    int maxExpansions = 200000;
};

// The route from `start` to any of `goals` (a slot may be entered nose first or tail first), or why none was
// found. `start` itself may touch the margin (the car may already stand close to a wall).
[[nodiscard]] engine::Result<Route> PlanRoute(const FootprintMap& map, const CarShape& car, const Pose2& start,
                                              const std::vector<Pose2>& goals, const PlannerSettings& settings = {});

}  // namespace game::planning
