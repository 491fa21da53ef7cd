// Hybrid A*: nodes carry exact poses, the closed set is a grid over (x, y, heading); the heuristic is the larger
// of the obstacle-free Reeds-Shepp length and a 2D grid distance that knows the walls.
#include "game/planning/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>

#include "game/planning/FootprintMap.h"
#include "game/planning/ReedsShepp.h"

namespace game::planning {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSteers[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
constexpr size_t kShotCandidates = 6;
constexpr int kCoarseShotStride = 10;
// A start whose body overlaps an obstacle (a car pressed against a wall, or a smaller car than the one planned
// for) may back out of it within this many metres; a branch still overlapping beyond is driving through it.
constexpr double kEscapeReach = 1.0;
// A relaxed search doubles its weight every further relaxAfter steps up to this: close to a best-first search,
// which still ends where the grid's way leads.
constexpr double kGreediestWeight = 40.0;

// The cheapest node seen in each search cell. Kept sparse: a search visits a few thousand of the millions of
// cells, and a dense table of them costs more to clear than the search takes.
using BestInCell = std::unordered_map<int, int>;

int HolderOf(const BestInCell& best, int key) {
    const auto found = best.find(key);
    return found == best.end() ? -1 : found->second;
}

struct Node {
    Pose2 pose;
    double g = 0.0;
    bool clearOfStart = false;  // the branch has reached the margin; a start closer than it may only open up
    double driven = 0.0;        // metres from the start along the branch
    int parent = -1;
    int8_t direction = 0;  // +1 forwards, -1 backwards, 0 at the start
    double steer = 0.0;    // -1..1 of full lock, for the motion from the parent
    double toGoal = 0.0;   // obstacle-free Reeds-Shepp length to the nearest goal: kept, as it is dear to compute
    bool toGoalKnown = false;  // until the node is first taken from the open list, the straight line stands in
};

struct OpenEntry {
    double f;
    uint64_t order;
    int node;
    bool operator>(const OpenEntry& other) const {
        return f != other.f ? f > other.f : order > other.order;
    }
};

// Drives `distance` (signed) along a circle of curvature `curvature` (0: straight).
Pose2 Drive(const Pose2& pose, double curvature, double distance) {
    if (std::fabs(curvature) < 1e-9) {
        return {pose.x + distance * std::cos(pose.heading), pose.y + distance * std::sin(pose.heading), pose.heading};
    }
    const double turned = curvature * distance;
    return {pose.x + (std::sin(pose.heading + turned) - std::sin(pose.heading)) / curvature,
            pose.y + (-std::cos(pose.heading + turned) + std::cos(pose.heading)) / curvature,
            WrapAngle(pose.heading + turned)};
}

class Search {
public:
    Search(const FootprintMap& mapValue, const CarShape& carValue, const Pose2& startValue,
           const std::vector<Pose2>& goalsValue, const PlannerSettings& settingsValue)
        : map(mapValue), car(carValue), start(startValue), goals(goalsValue), settings(settingsValue) {
        gridWidth = std::max(1, static_cast<int>(std::ceil(map.Width() * map.CellSize() / settings.gridCell)));
        gridHeight = std::max(1, static_cast<int>(std::ceil(map.Height() * map.CellSize() / settings.gridCell)));
        startClearance = car.Clearance(map, start);
        weight = settings.heuristicWeight;
        travelFactor = 1.0 + car.Reach() / car.minTurnRadius;
    }

    engine::Result<Route> Run() {
        if (goals.empty()) return engine::Error{"no goal pose"};
        for (const Pose2& goal : goals) {
            if (car.Clearance(map, goal) >= settings.margin) reachableGoals.push_back(goal);
        }
        if (reachableGoals.empty()) {
            return engine::Error{"the slot is tighter than the margin of " + Format(settings.margin) + " m"};
        }
        BuildGridHeuristic();
        // The grid is never stricter than the car (see CellFits), so from an open cell no grid way means no way.
        if (StartCellFits() && GridDistance(start) == kInfinity) {
            return engine::Error{"no way to the slot is wide enough for the car"};
        }

        nodes.push_back({start, 0.0, startClearance >= settings.margin, 0.0, -1, 0, 0.0, ReedsSheppToGoals(start), true});
        open.push({Heuristic(nodes.back()), order++, 0});
        if (const int key = Key(start); key >= 0) bestInCell[key] = 0;

        while (!open.empty() && expansions < settings.maxExpansions) {
            if (settings.relaxAfter > 0 && expansions >= nextRelax) {
                Reweigh(relaxed ? std::min(2.0 * weight, kGreediestWeight) : settings.relaxedWeight);
                relaxed = true;
                nextRelax += settings.relaxAfter;
            }
            const OpenEntry entry = open.top();
            open.pop();
            const int key = Key(nodes[entry.node].pose);
            if (key >= 0 && HolderOf(bestInCell, key) != entry.node) continue;  // superseded by a cheaper node in its cell
            // Most queued nodes are never taken: their Reeds-Shepp length waits until they are. When it raises
            // the estimate, the node goes back in its rightful place.
            if (!nodes[entry.node].toGoalKnown) {
                nodes[entry.node].toGoal = ReedsSheppToGoals(nodes[entry.node].pose);
                nodes[entry.node].toGoalKnown = true;
                const double f = nodes[entry.node].g + Heuristic(nodes[entry.node]);
                if (f > entry.f) {
                    open.push({f, entry.order, entry.node});
                    continue;
                }
            }
            const Node current = nodes[entry.node];
            ++expansions;
            // Measured once, the node's gap vouches for the start of every motion from it (all of them, in
            // the open), so the exact measure is asked only for as much as one motion needs.
            const double gap =
                current.clearOfStart ? car.ClearanceFor(map, current.pose, settings.margin + Travel(settings.step)) : 0.0;

            if (ShouldShoot(current)) {
                if (auto route = Shoot(entry.node, gap)) {
                    route->expansions = expansions;
                    return std::move(*route);
                }
            }
            for (int8_t direction : {int8_t{1}, int8_t{-1}}) {
                for (double steer : kSteers) Expand(entry.node, gap, direction, steer);
            }
        }
        return engine::Error{"no route found within " + std::to_string(expansions) + " search steps"};
    }

private:
    static std::string Format(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    [[nodiscard]] int Key(const Pose2& pose) const {
        const int cx = static_cast<int>(std::floor((pose.x - map.MinX()) / settings.gridCell));
        const int cy = static_cast<int>(std::floor((pose.y - map.MinY()) / settings.gridCell));
        if (cx < 0 || cy < 0 || cx >= gridWidth || cy >= gridHeight) return -1;
        const double turn = (WrapAngle(pose.heading) + kPi) / (2.0 * kPi);
        const int bin = std::min(settings.headingBins - 1, static_cast<int>(turn * settings.headingBins));
        return (cy * gridWidth + cx) * settings.headingBins + bin;
    }

    // Whether the body at `pose` is clear enough on a branch that has (or has not yet) reached the margin: a
    // start closer than the margin (a car against a wall) may drive away, never closer than it stood.
    // `driven`: metres from the start to `pose` along its branch.
    [[nodiscard]] bool Free(const Pose2& pose, bool& clearOfStart, double driven) const {
        if (clearOfStart) return car.ClearBy(map, pose, settings.margin);
        const double clearance = car.Clearance(map, pose);
        if (clearance < startClearance - 1e-6) return false;
        if (clearance <= 0.0 && driven > kEscapeReach) return false;
        clearOfStart = clearance >= settings.margin;
        return true;
    }

    // The furthest any point of the body moves while the rear axle drives `distance` metres at up to full lock.
    [[nodiscard]] double Travel(double distance) const { return distance * travelFactor; }

    // Whether the poses `sampleAt(1..count)`, each `spacing` metres of driving after the one before, keep the
    // body clear on a branch that has (or has not yet) reached the margin; the pose before the first keeps
    // `known` metres or more. A gap shrinks no faster than the body's points move, so a sample with room to
    // spare vouches for the next few: in the open most samples are never looked up, and the answer is the one
    // looking at every sample would give.
    template <typename SampleAt>
    [[nodiscard]] bool MotionIsClear(const SampleAt& sampleAt, int count, double spacing, double known,
                                     bool& clearOfStart, double drivenBefore) const {
        const double perSample = Travel(spacing) + 1e-9;
        double spare = clearOfStart ? known - settings.margin : -kInfinity;
        for (int i = 1; i <= count; ++i) {
            spare -= perSample;
            if (spare >= 0.0) continue;
            const Pose2 pose = sampleAt(i);
            if (!clearOfStart) {
                if (!Free(pose, clearOfStart, drivenBefore + spacing * i)) return false;
                continue;  // spare stays unknown: the next sample is looked at
            }
            const double gap = car.ClearanceFor(map, pose, settings.margin);
            if (gap < settings.margin) return false;
            spare = gap - settings.margin;
        }
        return true;
    }

    // Whether the rear axle's midpoint may stand in the cell: a body clear of everything keeps that point at
    // least half its width from any obstacle. The grid's bound is lifted by its largest error (and the cell's
    // own half diagonal), so no cell the car could use is refused.
    [[nodiscard]] bool CellFits(int cx, int cy) const {
        const double x = map.MinX() + (cx + 0.5) * settings.gridCell;
        const double y = map.MinY() + (cy + 0.5) * settings.gridCell;
        const double slack = 4.84 * map.CellSize() + 0.71 * settings.gridCell;
        return map.LowerBound(x, y) + slack >= 0.5 * car.width;
    }

    [[nodiscard]] bool StartCellFits() const {
        const int cx = static_cast<int>(std::floor((start.x - map.MinX()) / settings.gridCell));
        const int cy = static_cast<int>(std::floor((start.y - map.MinY()) / settings.gridCell));
        return cx >= 0 && cy >= 0 && cx < gridWidth && cy < gridHeight && CellFits(cx, cy);
    }

    // Multi-source Dijkstra from the goals over the cells the car fits in.
    void BuildGridHeuristic() {
        gridDistance.assign(static_cast<size_t>(gridWidth) * gridHeight, kInfinity);
        const auto cellFree = [&](int cx, int cy) { return CellFits(cx, cy); };
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        for (const Pose2& goal : reachableGoals) {
            const int cx = static_cast<int>(std::floor((goal.x - map.MinX()) / settings.gridCell));
            const int cy = static_cast<int>(std::floor((goal.y - map.MinY()) / settings.gridCell));
            if (cx < 0 || cy < 0 || cx >= gridWidth || cy >= gridHeight) continue;
            gridDistance[static_cast<size_t>(cy) * gridWidth + cx] = 0.0;
            queue.push({0.0, cy * gridWidth + cx});
        }
        constexpr int kOffsets[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        while (!queue.empty()) {
            const auto [distance, index] = queue.top();
            queue.pop();
            if (distance > gridDistance[index]) continue;
            const int cx = index % gridWidth;
            const int cy = index / gridWidth;
            for (const auto& offset : kOffsets) {
                const int nx = cx + offset[0];
                const int ny = cy + offset[1];
                if (nx < 0 || ny < 0 || nx >= gridWidth || ny >= gridHeight || !cellFree(nx, ny)) continue;
                const double step = settings.gridCell * ((offset[0] != 0 && offset[1] != 0) ? std::sqrt(2.0) : 1.0);
                const size_t next = static_cast<size_t>(ny) * gridWidth + nx;
                if (distance + step < gridDistance[next]) {
                    gridDistance[next] = distance + step;
                    queue.push({distance + step, static_cast<int>(next)});
                }
            }
        }
    }

    [[nodiscard]] double ReedsSheppToGoals(const Pose2& pose) const {
        double best = kInfinity;
        for (const Pose2& goal : reachableGoals) best = std::min(best, ReedsSheppDistance(pose, goal, car.minTurnRadius));
        return best;
    }

    // The 2D distance to the nearest goal around the walls, or infinity where the grid sees no way.
    [[nodiscard]] double GridDistance(const Pose2& pose) const {
        const int cx = static_cast<int>(std::floor((pose.x - map.MinX()) / settings.gridCell));
        const int cy = static_cast<int>(std::floor((pose.y - map.MinY()) / settings.gridCell));
        if (cx < 0 || cy < 0 || cx >= gridWidth || cy >= gridHeight) return kInfinity;
        return gridDistance[static_cast<size_t>(cy) * gridWidth + cx];
    }

    // The straight line to the nearest goal: never longer than the Reeds-Shepp length, and cheap.
    [[nodiscard]] double StraightToGoals(const Pose2& pose) const {
        double best = kInfinity;
        for (const Pose2& goal : reachableGoals) best = std::min(best, std::hypot(goal.x - pose.x, goal.y - pose.y));
        return best;
    }

    [[nodiscard]] double Heuristic(const Node& node) const {
        const Pose2& pose = node.pose;
        double estimate = node.toGoalKnown ? node.toGoal : StraightToGoals(pose);
        // A cell the grid thinks closed (the car's width barely fits) may still be driven: then RS alone.
        if (const double grid = GridDistance(pose); grid < kInfinity) estimate = std::max(estimate, grid);
        return weight * estimate;
    }

    // Goes on with another weight: every queued node is ranked anew, the order of equals kept.
    void Reweigh(double newWeight) {
        weight = newWeight;
        std::vector<OpenEntry> queued;
        queued.reserve(open.size());
        for (; !open.empty(); open.pop()) queued.push_back(open.top());
        for (OpenEntry& entry : queued) entry.f = nodes[entry.node].g + Heuristic(nodes[entry.node]);
        open = decltype(open)(std::greater<>(), std::move(queued));
    }

    // Shots are dear (a curve's worth of collision checks): every step close to the goal, now and then far off.
    [[nodiscard]] bool ShouldShoot(const Node& node) const {
        const double distance = node.toGoal;
        if (distance < car.minTurnRadius) return true;
        if (distance < 2.0 * car.minTurnRadius) return expansions % 2 == 1;
        return expansions % (distance < 5.0 * car.minTurnRadius ? 4 : 16) == 1;
    }

    void Expand(int parentIndex, double parentGap, int8_t direction, double steer) {
        const Node parent = nodes[parentIndex];
        const double curvature = steer / car.minTurnRadius;
        const int samples = std::max(1, static_cast<int>(std::ceil(settings.step / settings.sampleSpacing)));
        const double spacing = settings.step / samples;
        const Pose2 pose = Drive(parent.pose, curvature, direction * spacing * samples);
        bool clearOfStart = parent.clearOfStart;
        const bool vouched = clearOfStart && parentGap - settings.margin >= Travel(settings.step) + 1e-9;
        // Clear of the start, each test stands alone: the end of the motion is the likeliest to hit, so first.
        if (clearOfStart && !vouched && !car.ClearBy(map, pose, settings.margin)) return;
        const auto sampleAt = [&](int i) { return Drive(parent.pose, curvature, direction * spacing * i); };
        if (!MotionIsClear(sampleAt, samples, spacing, parentGap, clearOfStart, parent.driven)) return;
        double cost = settings.step * (direction < 0 ? settings.reverseFactor : 1.0);
        cost += settings.steerPenalty * std::fabs(steer) * settings.step;
        cost += 0.1 * std::fabs(steer - parent.steer);
        if (parent.direction != 0 && parent.direction != direction) cost += settings.switchPenalty;
        Node child{pose, parent.g + cost, clearOfStart, parent.driven + settings.step, parentIndex, direction, steer, 0.0, false};

        const int key = Key(pose);
        if (key < 0) return;
        const int holder = HolderOf(bestInCell, key);
        if (holder >= 0 && nodes[holder].g <= child.g) return;
        nodes.push_back(child);
        const int index = static_cast<int>(nodes.size()) - 1;
        bestInCell[key] = index;
        open.push({child.g + Heuristic(child), order++, index});
    }

    // Tries the shortest Reeds-Shepp curves from the node to each goal; the first clear one ends the search.
    std::optional<Route> Shoot(int nodeIndex, double gap) {
        const Node& node = nodes[nodeIndex];
        for (const Pose2& goal : reachableGoals) {
            const std::vector<ReedsSheppPath> candidates =
                ReedsSheppCandidates(node.pose, goal, car.minTurnRadius, kShotCandidates);
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (CurveIsClear(candidates[i], node, gap)) return BuildRoute(nodeIndex, &candidates[i]);
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] bool CurveIsClear(const ReedsSheppPath& curve, const Node& from, double gap) const {
        const double length = curve.Length();
        const int samples = std::max(1, static_cast<int>(std::ceil(length / settings.sampleSpacing)));
        // Most shots hit something: every tenth sample first finds that at a tenth of the cost. Each of those
        // samples must pass the full test below anyway, so the answer is the same.
        if (from.clearOfStart) {
            for (int i = kCoarseShotStride; i <= samples; i += kCoarseShotStride) {
                if (!car.ClearBy(map, curve.Sample(from.pose, length * i / samples), settings.margin)) return false;
            }
        }
        bool clearOfStart = from.clearOfStart;
        const auto sampleAt = [&](int i) { return curve.Sample(from.pose, length * i / samples); };
        return MotionIsClear(sampleAt, samples, length / samples, gap, clearOfStart, from.driven) && clearOfStart;
    }

    Route BuildRoute(int lastNode, const ReedsSheppPath* finalCurve) const {
        std::vector<int> chain;
        for (int index = lastNode; index >= 0; index = nodes[index].parent) chain.push_back(index);
        std::reverse(chain.begin(), chain.end());

        Route route;
        route.points.push_back({start, true, 0.0});
        const auto append = [&](const Pose2& pose, bool forward) {
            const RoutePoint& last = route.points.back();
            const double gap = std::hypot(pose.x - last.pose.x, pose.y - last.pose.y);
            route.points.push_back({pose, forward, last.distance + gap});
        };
        for (size_t i = 1; i < chain.size(); ++i) {
            const Node& node = nodes[chain[i]];
            const Pose2 from = nodes[node.parent].pose;
            const int samples = std::max(1, static_cast<int>(std::ceil(settings.step / settings.sampleSpacing)));
            for (int k = 1; k <= samples; ++k) {
                append(Drive(from, node.steer / car.minTurnRadius, node.direction * settings.step * k / samples),
                       node.direction > 0);
            }
        }
        if (finalCurve) {
            const Pose2 from = nodes[lastNode].pose;
            const double length = finalCurve->Length();
            const int samples = std::max(1, static_cast<int>(std::ceil(length / settings.sampleSpacing)));
            for (int k = 1; k <= samples; ++k) {
                const double at = length * k / samples;
                // The direction of the piece that ends at this sample.
                append(finalCurve->Sample(from, at), finalCurve->ForwardAt(at - 0.5 * length / samples));
            }
        }
        if (route.points.size() > 1) route.points.front().forward = route.points[1].forward;
        route.length = route.points.back().distance;
        route.minClearance = kInfinity;
        for (size_t i = 0; i < route.points.size(); ++i) {
            if (i > 0 && route.points[i].forward != route.points[i - 1].forward) ++route.manoeuvres;
            route.minClearance = std::min(route.minClearance, car.Clearance(map, route.points[i].pose));
        }
        return route;
    }

    const FootprintMap& map;
    const CarShape& car;
    Pose2 start;
    const std::vector<Pose2>& goals;
    const PlannerSettings& settings;
    std::vector<Pose2> reachableGoals;
    BestInCell bestInCell;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
    uint64_t order = 0;
    int expansions = 0;
    std::vector<Node> nodes;
    std::vector<double> gridDistance;
    int gridWidth = 0;
    int gridHeight = 0;
    double startClearance = 0.0;
    double travelFactor = 1.0;  // see Travel
    double weight = 1.0;        // of the heuristic, as the search now stands (see PlannerSettings::relaxAfter)
    bool relaxed = false;
    int nextRelax = settings.relaxAfter;  // the step at which the weight next grows
};

}  // namespace

engine::Result<Route> PlanRoute(const FootprintMap& map, const CarShape& car, const Pose2& start,
                                const std::vector<Pose2>& goals, const PlannerSettings& settings) {
    return Search(map, car, start, goals, settings).Run();
}

}  // namespace game::planning
