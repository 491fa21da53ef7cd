// The level's ground as the planner sees it: the blocked cells of walls, obstacles and mines, and for every
// cell the distance to the nearest blocked one, so a car pose is checked with a few look-ups.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game::planning {

// An oriented rectangle on the ground: centre, half sizes along and across its heading (radians).
struct Box2 {
    double cx = 0.0;
    double cy = 0.0;
    double halfLength = 0.0;
    double halfWidth = 0.0;
    double heading = 0.0;
};

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

// A box with its heading's cosine and sine and its corners worked out once: a clearance query compares the car
// with every box near it, and the trigonometry was most of its cost.
struct PlacedBox {
    explicit PlacedBox(const Box2& placed);
    // With the heading's cosine and sine known already (a car's pose has them at hand).
    PlacedBox(const Box2& placed, double cosine, double sine);
    Box2 box;
    double c = 1.0;
    double s = 0.0;
    double circumradius = 0.0;  // centre to corner: no point of the box lies farther from its centre
    std::array<Point2, 4> corners{};
};

struct Circle2 {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
};

class FootprintMap {
public:
    // The area planned in; everything outside it counts as blocked. `cellSize` in metres.
    FootprintMap(double minX, double minY, double maxX, double maxY, double cellSize = 0.05);

    void AddBox(const Box2& box);
    void AddCircle(const Circle2& circle);
    // Computes the distances; call after the shapes are added (queries before it see no obstacles).
    void Build();

    // A lower bound of the distance in metres from (x, y) to the nearest shape or the area's edge (0 inside a
    // shape or outside the area), from the grid alone: it errs on the safe side by at most 2.42 cells.
    [[nodiscard]] double LowerBound(double x, double y) const;
    // The exact gap between `box` and the nearest shape or the area's edge (0 on overlap); exact only up to
    // `kExactRange` metres, beyond which it may answer any value at least that large. Boxes up to
    // `kLargestQuery` metres from centre to corner.
    [[nodiscard]] double BoxClearance(const Box2& box) const;
    [[nodiscard]] double BoxClearance(const PlacedBox& box) const;
    static constexpr double kExactRange = 1.5;
    static constexpr double kLargestQuery = 3.6;

    [[nodiscard]] double CellSize() const { return cell; }
    [[nodiscard]] double MinX() const { return minX; }
    [[nodiscard]] double MinY() const { return minY; }
    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] bool Blocked(int column, int row) const;
    [[nodiscard]] const std::vector<Box2>& Boxes() const { return boxes; }
    [[nodiscard]] const std::vector<Circle2>& Circles() const { return circles; }

private:
    void Mark(double minCx, double minCy, double maxCx, double maxCy, auto&& inside);
    // Registers shape `index` in every bucket within kExactRange + kLargestQuery of its bounds, so a query looks
    // in the one bucket under its centre.
    void Bucket(int index, double minCx, double minCy, double maxCx, double maxCy);

    static constexpr double kBucketSize = 2.0;

    double minX;
    double minY;
    double cell;
    int width;
    int height;
    std::vector<uint8_t> blocked;
    std::vector<float> distance;  // metres from a cell centre to the nearest blocked cell centre
    std::vector<Box2> boxes;
    std::vector<PlacedBox> placedBoxes;  // the same, placed once for the clearance queries
    std::vector<Circle2> circles;
    int bucketColumns = 0;
    int bucketRows = 0;
    std::vector<std::vector<int>> buckets;  // shape indices: i < 0 is circle -1 - i, otherwise box i
};

}  // namespace game::planning
