// Covering the car's body with circles: cheap to test against a distance map.
#include "game/planning/CarShape.h"

#include <algorithm>
#include <cmath>

#include "game/planning/FootprintMap.h"

namespace game::planning {

std::array<Pose2, CarShape::kCircles> CarShape::CircleCentres(const Pose2& pose) const {
    std::array<Pose2, kCircles> centres{};
    const double c = std::cos(pose.heading);
    const double s = std::sin(pose.heading);
    const double segment = length / kCircles;
    for (int i = 0; i < kCircles; ++i) {
        const double along = -rearOverhang + segment * (i + 0.5);
        centres[i] = {pose.x + c * along, pose.y + s * along, pose.heading};
    }
    return centres;
}

double CarShape::CircleRadius() const {
    const double halfSegment = 0.5 * length / kCircles;
    return std::sqrt(halfSegment * halfSegment + 0.25 * width * width);
}

Box2 CarShape::Body(const Pose2& pose) const {
    const double centre = 0.5 * length - rearOverhang;
    return {pose.x + std::cos(pose.heading) * centre, pose.y + std::sin(pose.heading) * centre, 0.5 * length,
            0.5 * width, pose.heading};
}

namespace {

// The circles' gap from the grid: never more than the body's true gap.
double CircleBound(const CarShape& car, const FootprintMap& map, const Pose2& pose) {
    const double radius = car.CircleRadius();
    double bound = 1e9;
    for (const Pose2& centre : car.CircleCentres(pose)) {
        bound = std::min(bound, map.LowerBound(centre.x, centre.y) - radius);
    }
    return std::max(0.0, bound);
}

// The gap given the circles' bound already found for the same pose.
double ClearanceWithin(const CarShape& car, const FootprintMap& map, const Pose2& pose, double bound) {
    if (bound >= FootprintMap::kExactRange) return bound;
    return std::min(map.BoxClearance(car.Body(pose)), std::max(bound, FootprintMap::kExactRange));
}

}  // namespace

bool CarShape::ClearBy(const FootprintMap& map, const Pose2& pose, double needed) const {
    return ClearanceFor(map, pose, needed) >= needed;
}

double CarShape::ClearanceFor(const FootprintMap& map, const Pose2& pose, double needed) const {
    const double bound = CircleBound(*this, map, pose);
    if (bound >= needed) return bound;
    return ClearanceWithin(*this, map, pose, bound);
}

double CarShape::Reach() const {
    const double along = std::max(rearOverhang, length - rearOverhang);
    return std::hypot(along, 0.5 * width);
}

double CarShape::Clearance(const FootprintMap& map, const Pose2& pose) const {
    return ClearanceWithin(*this, map, pose, CircleBound(*this, map, pose));
}

}  // namespace game::planning
