// Reeds-Shepp curves by the closed-form word families of the original paper (formulas 8.1 to 8.11), each tried
// with the time-flip, reflection and backwards symmetries.
#include "game/planning/ReedsShepp.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <limits>

namespace game::planning {
namespace {

constexpr double kZero = -1e-9;  // the families accept lengths this far below zero (rounding)
constexpr double kHalfPi = kPi / 2.0;

using Type = SegmentType;
constexpr Type L = Type::Left;
constexpr Type S = Type::Straight;
constexpr Type R = Type::Right;

// Folds an angle into [-pi, pi]: the families test the sign of the lengths this gives.
double Mod2Pi(double angle) {
    double folded = std::fmod(angle, 2.0 * kPi);
    if (folded < -kPi) {
        folded += 2.0 * kPi;
    } else if (folded > kPi) {
        folded -= 2.0 * kPi;
    }
    return folded;
}

void Polar(double x, double y, double& r, double& theta) {
    r = std::sqrt(x * x + y * y);
    theta = std::atan2(y, x);
}

void TauOmega(double u, double v, double xi, double eta, double phi, double& tau, double& omega) {
    const double delta = Mod2Pi(u - v);
    const double a = std::sin(u) - std::sin(delta);
    const double b = std::cos(u) - std::cos(delta) - 1.0;
    const double t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
    const double t2 = 2.0 * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3.0;
    tau = (t2 < 0.0) ? Mod2Pi(t1 + kPi) : Mod2Pi(t1);
    omega = Mod2Pi(tau - u + v - phi);
}

// 8.1: L+ S+ L+
bool LpSpLp(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    Polar(x - sinPhi, y - 1.0 + cosPhi, u, t);
    if (t < kZero) return false;
    v = Mod2Pi(phi - t);
    return v >= kZero;
}

// 8.2: L+ S+ R+
bool LpSpRp(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    double u1 = 0.0;
    double t1 = 0.0;
    Polar(x + sinPhi, y - 1.0 - cosPhi, u1, t1);
    u1 = u1 * u1;
    if (u1 < 4.0) return false;
    u = std::sqrt(u1 - 4.0);
    const double theta = std::atan2(2.0, u);
    t = Mod2Pi(t1 + theta);
    v = Mod2Pi(t - phi);
    return t >= kZero && v >= kZero;
}

// 8.3: L+ R- L
bool LpRmL(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    const double xi = x - sinPhi;
    const double eta = y - 1.0 + cosPhi;
    double u1 = 0.0;
    double theta = 0.0;
    Polar(xi, eta, u1, theta);
    if (u1 > 4.0) return false;
    u = -2.0 * std::asin(0.25 * u1);
    t = Mod2Pi(theta + 0.5 * u + kPi);
    v = Mod2Pi(phi - t + u);
    return t >= kZero && u <= -kZero;
}

// 8.7: L+ R+ L- R-
bool LpRupLumRm(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    const double xi = x + sinPhi;
    const double eta = y - 1.0 - cosPhi;
    const double rho = 0.25 * (2.0 + std::sqrt(xi * xi + eta * eta));
    if (rho > 1.0) return false;
    u = std::acos(rho);
    TauOmega(u, -u, xi, eta, phi, t, v);
    return t >= kZero && v <= -kZero;
}

// 8.8: L+ R- L- R+
bool LpRumLumRp(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    const double xi = x + sinPhi;
    const double eta = y - 1.0 - cosPhi;
    const double rho = (20.0 - xi * xi - eta * eta) / 16.0;
    if (rho < 0.0 || rho > 1.0) return false;
    u = -std::acos(rho);
    if (u < -kHalfPi) return false;
    TauOmega(u, u, xi, eta, phi, t, v);
    return t >= kZero && v >= kZero;
}

// 8.9: L+ R-(pi/2) S- L-
bool LpRmSmLm(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    const double xi = x - sinPhi;
    const double eta = y - 1.0 + cosPhi;
    double rho = 0.0;
    double theta = 0.0;
    Polar(xi, eta, rho, theta);
    if (rho < 2.0) return false;
    const double r = std::sqrt(rho * rho - 4.0);
    u = 2.0 - r;
    t = Mod2Pi(theta + std::atan2(r, -2.0));
    v = Mod2Pi(phi - kHalfPi - t);
    return t >= kZero && u <= -kZero && v <= -kZero;
}

// 8.10: L+ R-(pi/2) S- R-
bool LpRmSmRm(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    const double xi = x + sinPhi;
    const double eta = y - 1.0 - cosPhi;
    double rho = 0.0;
    double theta = 0.0;
    Polar(-eta, xi, rho, theta);
    if (rho < 2.0) return false;
    t = theta;
    u = 2.0 - rho;
    v = Mod2Pi(t + kHalfPi - phi);
    return t >= kZero && u <= -kZero && v <= -kZero;
}

// 8.11: L+ R-(pi/2) S- L-(pi/2) R+
bool LpRmSLmRp(double x, double y, double phi, double sinPhi, double cosPhi, double& t, double& u,
          double& v) {
    const double xi = x + sinPhi;
    const double eta = y - 1.0 - cosPhi;
    double rho = 0.0;
    double theta = 0.0;
    Polar(xi, eta, rho, theta);
    if (rho < 2.0) return false;
    u = 4.0 - std::sqrt(rho * rho - 4.0);
    if (u > -kZero) return false;
    t = Mod2Pi(std::atan2((4.0 - u) * xi - 2.0 * eta, -2.0 * xi + (u - 4.0) * eta));
    v = Mod2Pi(t - phi);
    return t >= kZero && v >= kZero;
}

// One word found: its pieces kept off the heap, as a search asks for thousands of words and shoots few.
struct Word {
    std::array<CurveSegment, 5> segments{};
    size_t count = 0;
    double unitLength = 0.0;
};

// Gathers the words found (at most 12 families with 4 symmetries each), or (for the distance alone, asked for
// far more often) only the shortest length.
struct Collector {
    bool lengthOnly = false;
    double shortest = std::numeric_limits<double>::infinity();
    std::array<Word, 48> words{};
    size_t count = 0;
};

// A word's segment lengths, at most five; kept off the heap, as a search asks for thousands of words.
struct Lengths5 {
    std::array<double, 5> values{};
    size_t count = 0;
    Lengths5(std::initializer_list<double> list) : count(list.size()) {
        std::copy(list.begin(), list.end(), values.begin());
    }
};

// Adds one family word with its four symmetries: as is, time-flipped (x and phi negated, lengths negated),
// reflected (y and phi negated, turns swapped), and both.
template <typename Family, typename Lengths>
void AddSymmetric(Collector& out, Family family, double x, double y, double phi, double sinPhi, double cosPhi,
                  std::initializer_list<Type> typeList, Lengths lengths) {
    std::array<Type, 5> types{};
    std::copy(typeList.begin(), typeList.end(), types.begin());
    std::array<Type, 5> mirrored = types;
    for (Type& type : mirrored) type = (type == L) ? R : (type == R ? L : S);
    struct Variant {
        double x, y, phi, sinPhi, sign;
        bool reflect;
    };
    // The sine is odd and the cosine even, exactly so in floating point: the four share one evaluation.
    const Variant variants[4] = {{x, y, phi, sinPhi, 1.0, false},
                                 {-x, y, -phi, -sinPhi, -1.0, false},
                                 {x, -y, -phi, -sinPhi, 1.0, true},
                                 {-x, -y, phi, sinPhi, -1.0, true}};
    for (const Variant& variant : variants) {
        double t = 0.0;
        double u = 0.0;
        double v = 0.0;
        if (!family(variant.x, variant.y, variant.phi, variant.sinPhi, cosPhi, t, u, v)) continue;
        const Lengths5 word = lengths(t * variant.sign, u * variant.sign, v * variant.sign, variant.sign);
        if (out.lengthOnly) {
            double total = 0.0;
            for (size_t i = 0; i < word.count; ++i) {
                if (std::fabs(word.values[i]) > 1e-12) total += std::fabs(word.values[i]);
            }
            out.shortest = std::min(out.shortest, total);
            continue;
        }
        const std::array<Type, 5>& kinds = variant.reflect ? mirrored : types;
        Word& found = out.words[out.count++];
        for (size_t i = 0; i < word.count; ++i) {
            if (std::fabs(word.values[i]) > 1e-12) {
                found.segments[found.count++] = {kinds[i], word.values[i]};
                found.unitLength += std::fabs(word.values[i]);
            }
        }
    }
}

void CollectAll(Collector& out, double x, double y, double phi) {
    // The backwards symmetry: the path read from goal to start, expressed in the goal's frame.
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double xb = x * cosPhi + y * sinPhi;
    const double yb = x * sinPhi - y * cosPhi;
    const auto tuv = [](double t, double u, double v, double) { return Lengths5{t, u, v}; };
    const auto vut = [](double t, double u, double v, double) { return Lengths5{v, u, t}; };

    // CSC
    AddSymmetric(out, LpSpLp, x, y, phi, sinPhi, cosPhi, {L, S, L}, tuv);
    AddSymmetric(out, LpSpRp, x, y, phi, sinPhi, cosPhi, {L, S, R}, tuv);
    // CCC
    AddSymmetric(out, LpRmL, x, y, phi, sinPhi, cosPhi, {L, R, L}, tuv);
    AddSymmetric(out, LpRmL, xb, yb, phi, sinPhi, cosPhi, {L, R, L}, vut);
    // CCCC
    AddSymmetric(out, LpRupLumRm, x, y, phi, sinPhi, cosPhi, {L, R, L, R},
                 [](double t, double u, double v, double) { return Lengths5{t, u, -u, v}; });
    AddSymmetric(out, LpRumLumRp, x, y, phi, sinPhi, cosPhi, {L, R, L, R},
                 [](double t, double u, double v, double) { return Lengths5{t, u, u, v}; });
    // CCSC and its backwards form CSCC
    const auto quarterFirst = [](double t, double u, double v, double sign) {
        return Lengths5{t, -kHalfPi * sign, u, v};
    };
    const auto quarterLast = [](double t, double u, double v, double sign) {
        return Lengths5{v, u, -kHalfPi * sign, t};
    };
    AddSymmetric(out, LpRmSmLm, x, y, phi, sinPhi, cosPhi, {L, R, S, L}, quarterFirst);
    AddSymmetric(out, LpRmSmRm, x, y, phi, sinPhi, cosPhi, {L, R, S, R}, quarterFirst);
    AddSymmetric(out, LpRmSmLm, xb, yb, phi, sinPhi, cosPhi, {L, S, R, L}, quarterLast);
    AddSymmetric(out, LpRmSmRm, xb, yb, phi, sinPhi, cosPhi, {R, S, R, L}, quarterLast);
    // CCSCC
    AddSymmetric(out, LpRmSLmRp, x, y, phi, sinPhi, cosPhi, {L, R, S, L, R}, [](double t, double u, double v, double sign) {
        return Lengths5{t, -kHalfPi * sign, u, -kHalfPi * sign, v};
    });
}

double UnitLength(const ReedsSheppPath& path) {
    double total = 0.0;
    for (const CurveSegment& segment : path.segments) total += std::fabs(segment.length);
    return total;
}

// Drives `length` (signed, unit radius) of one segment type from `pose` on the unit circle.
Pose2 Advance(const Pose2& pose, SegmentType type, double length) {
    Pose2 next = pose;
    switch (type) {
        case L:
            next.x += std::sin(pose.heading + length) - std::sin(pose.heading);
            next.y += -std::cos(pose.heading + length) + std::cos(pose.heading);
            next.heading += length;
            break;
        case R:
            next.x += -std::sin(pose.heading - length) + std::sin(pose.heading);
            next.y += std::cos(pose.heading - length) - std::cos(pose.heading);
            next.heading -= length;
            break;
        case S:
            next.x += length * std::cos(pose.heading);
            next.y += length * std::sin(pose.heading);
            break;
    }
    return next;
}

// Every word from `start` to `goal`, in the start's frame on the unit circle.
void Collect(Collector& collector, const Pose2& start, const Pose2& goal, double radius) {
    const double dx = goal.x - start.x;
    const double dy = goal.y - start.y;
    const double c = std::cos(start.heading);
    const double s = std::sin(start.heading);
    const double x = (c * dx + s * dy) / radius;
    const double y = (-s * dx + c * dy) / radius;
    CollectAll(collector, x, y, goal.heading - start.heading);
}

}  // namespace

double ReedsSheppPath::Length() const { return UnitLength(*this) * radius; }

Pose2 ReedsSheppPath::Sample(const Pose2& start, double distance) const {
    // Work on the unit circle in the start's frame scaled by the radius.
    Pose2 unit{0.0, 0.0, start.heading};
    double left = std::max(distance, 0.0) / radius;
    for (const CurveSegment& segment : segments) {
        const double span = std::fabs(segment.length);
        const double step = std::min(left, span);
        unit = Advance(unit, segment.type, segment.length < 0.0 ? -step : step);
        left -= step;
        if (left <= 0.0) break;
    }
    return {start.x + unit.x * radius, start.y + unit.y * radius, WrapAngle(unit.heading)};
}

bool ReedsSheppPath::ForwardAt(double distance) const {
    double left = distance / radius;
    for (const CurveSegment& segment : segments) {
        const double span = std::fabs(segment.length);
        if (left < span) return segment.length >= 0.0;
        left -= span;
    }
    return segments.empty() || segments.back().length >= 0.0;
}

std::vector<ReedsSheppPath> ReedsSheppCandidates(const Pose2& start, const Pose2& goal, double radius, size_t limit) {
    Collector collector;
    Collect(collector, start, goal, radius);
    // Stable on ties so the same query always yields the same order.
    std::array<size_t, 48> order{};
    for (size_t i = 0; i < collector.count; ++i) order[i] = i;
    const auto shorter = [&](size_t a, size_t b) {
        return collector.words[a].unitLength < collector.words[b].unitLength;
    };
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(collector.count), shorter);
    std::vector<ReedsSheppPath> paths(std::min(limit, collector.count));
    for (size_t i = 0; i < paths.size(); ++i) {
        const Word& word = collector.words[order[i]];
        paths[i].segments.assign(word.segments.begin(), word.segments.begin() + static_cast<std::ptrdiff_t>(word.count));
        paths[i].radius = radius;
    }
    return paths;
}

double ReedsSheppDistance(const Pose2& start, const Pose2& goal, double radius) {
    Collector collector;
    collector.lengthOnly = true;
    Collect(collector, start, goal, radius);
    return collector.shortest * radius;
}

}  // namespace game::planning
