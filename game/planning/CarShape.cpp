// Covering the car's body with circles: cheap to test against a distance map.
#include "game/planning/CarShape.h"

#include <algorithm>
#include <cmath>

#include "game/planning/FootprintMap.h"

namespace game::planning {

namespace {

// A pose's heading as cosine and sine, worked out once for all the measures of one pose.
struct Facing {
    explicit Facing(double heading) : c(std::cos(heading)), s(std::sin(heading)) {}
    double c;
    double s;
};

std::array<Pose2, CarShape::kCircles> CentresFacing(const CarShape& car, const Pose2& pose, const Facing& facing) {
    std::array<Pose2, CarShape::kCircles> centres{};
    const double segment = car.length / CarShape::kCircles;
    for (int i = 0; i < CarShape::kCircles; ++i) {
        // Centres sit mid-slice, measured from the rear axle: at the default sizes slices are 0.55
        // m long, so the first lies at -0.625 m and the last at 3.225 m.
        const double along = -car.rearOverhang + segment * (i + 0.5);
        centres[i] = {pose.x + facing.c * along, pose.y + facing.s * along, pose.heading};
    }
    return centres;
}

Box2 BodyFacing(const CarShape& car, const Pose2& pose, const Facing& facing) {
    // The pose is the rear axle, not the middle of the body, which by default lies 2.2 - 0.9 = 1.3
    // m ahead of it.
    const double centre = 0.5 * car.length - car.rearOverhang;
    return {pose.x + facing.c * centre, pose.y + facing.s * centre, 0.5 * car.length, 0.5 * car.width, pose.heading};
}

// The circles' gap from the grid: never more than the body's true gap.
double CircleBound(const CarShape& car, const FootprintMap& map, const Pose2& pose, const Facing& facing) {
    const double radius = car.CircleRadius();
    double bound = 1e9;
    for (const Pose2& centre : CentresFacing(car, pose, facing)) {
        bound = std::min(bound, map.LowerBound(centre.x, centre.y) - radius);
    }
    // A zero here means only that the circles cannot prove a gap: they bulge past the body's
    // sides, so the body itself may still be clear.
    return std::max(0.0, bound);
}

// The gap given the circles' bound already found for the same pose.
double ClearanceWithin(const CarShape& car, const FootprintMap& map, const Pose2& pose, const Facing& facing,
                       double bound) {
    if (bound >= FootprintMap::kExactRange) return bound;
    const PlacedBox body(BodyFacing(car, pose, facing), facing.c, facing.s);
    // BoxClearance looks in one bucket and can miss shapes beyond kExactRange, so a larger answer
    // is cut to what is proven.
    return std::min(map.BoxClearance(body), std::max(bound, FootprintMap::kExactRange));
}

}  // namespace

std::array<Pose2, CarShape::kCircles> CarShape::CircleCentres(const Pose2& pose) const {
    return CentresFacing(*this, pose, Facing(pose.heading));
}

double CarShape::CircleRadius() const {
    const double halfSegment = 0.5 * length / kCircles;
    // Half the diagonal of one slice, so each circle reaches its slice's corners and together they
    // cover the whole body: sqrt(0.275² + 0.9²), about 0.94 m by default.
    return std::sqrt(halfSegment * halfSegment + 0.25 * width * width);
}

Box2 CarShape::Body(const Pose2& pose) const { return BodyFacing(*this, pose, Facing(pose.heading)); }

bool CarShape::ClearBy(const FootprintMap& map, const Pose2& pose, double needed) const {
    // With `needed` above kExactRange only the circles can give a yes, as the exact measure is
    // capped there.
    return ClearanceFor(map, pose, needed) >= needed;
}

double CarShape::ClearanceFor(const FootprintMap& map, const Pose2& pose, double needed) const {
    const Facing facing(pose.heading);
    const double bound = CircleBound(*this, map, pose, facing);
    if (bound >= needed) return bound;
    return ClearanceWithin(*this, map, pose, facing, bound);
}

double CarShape::Reach() const {
    // The farthest point is a corner at the bumper farther from the axle: by default 3.5 m ahead
    // and 0.9 m aside, about 3.61 m.
    const double along = std::max(rearOverhang, length - rearOverhang);
    return std::hypot(along, 0.5 * width);
}

double CarShape::Clearance(const FootprintMap& map, const Pose2& pose) const {
    const Facing facing(pose.heading);
    return ClearanceWithin(*this, map, pose, facing, CircleBound(*this, map, pose, facing));
}

}  // namespace game::planning
