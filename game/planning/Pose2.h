// A car's pose on the ground plane: planning works in 2D, heading counter-clockwise from +x, in radians.
#pragma once

#include <cmath>

namespace game::planning {

struct Pose2 {
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
};

inline constexpr double kPi = 3.14159265358979323846;

// The angle folded into (-pi, pi].
inline double WrapAngle(double angle) {
    angle = std::fmod(angle + kPi, 2.0 * kPi);
    if (angle <= 0.0) angle += 2.0 * kPi;
    return angle - kPi;
}

}  // namespace game::planning
