// The route planner on small lots: open ground, a tight bay entered backwards, a walled-in slot, and a start
// against a wall. Every route is checked against the exact shapes, not the planner's own distance map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "game/planning/FootprintMap.h"
#include "game/planning/RoutePlanner.h"
#include "tests/game/planning/ExactGeometry.h"

namespace game::planning {
namespace {

// The largest of the cars: the one that decides whether a level is fair.
const CarShape kBigCar{4.6, 1.9, 1.0, 5.6};

// The smallest exact gap between the body and any box along the route.
double ExactClearance(const Route& route, const std::vector<Box2>& boxes, const CarShape& car) {
    double smallest = 1e9;
    for (const RoutePoint& point : route.points) {
        for (const Box2& box : boxes) smallest = std::min(smallest, test::BoxGap(car.Body(point.pose), box));
    }
    return smallest;
}

// A 40 x 24 lot walled round, with a row of parked cars along the top whose one gap is the bay.
struct BayLot {
    FootprintMap map{0.0, 0.0, 40.0, 24.0, 0.05};
    std::vector<Box2> boxes;
    Pose2 parkedTailFirst;

    explicit BayLot(double bayWidth) {
        const double bayCentre = 20.0;
        const double carHalf = 0.95;
        for (int i = -4; i <= 4; ++i) {
            if (i == 0) continue;
            const double x = bayCentre + i * bayWidth;
            boxes.push_back({x, 19.5, carHalf, 2.3, 0.0});  // parked cars nose to the back wall
        }
        boxes.push_back({20.0, 23.0, 20.0, 0.5, 0.0});  // back wall
        for (const Box2& box : boxes) map.AddBox(box);
        map.Build();
        // In the bay, facing out (towards -y): the rear axle 1.0 m behind the body's centre line.
        parkedTailFirst = {bayCentre, 19.5 + (0.5 * kBigCar.length - kBigCar.rearOverhang), -kPi / 2};
    }
};

TEST(RoutePlanner, OpenGroundIsOneForwardDrive) {
    FootprintMap map(0.0, 0.0, 40.0, 20.0);
    map.Build();
    const engine::Result<Route> route = PlanRoute(map, kBigCar, {5.0, 10.0, 0.0}, {{30.0, 10.0, 0.0}});
    ASSERT_TRUE(route.Ok()) << route.Failure().message;
    EXPECT_NEAR(route.Get().length, 25.0, 0.5);
    EXPECT_EQ(route.Get().manoeuvres, 0);
    EXPECT_TRUE(route.Get().points.front().forward);
}

TEST(RoutePlanner, ReversesIntoATightBayWithTheMarginKeptAndTheSameRouteEveryTime) {
    const BayLot lot(2.5);  // 0.6 m wider than the car: "hard"
    const Pose2 start{6.0, 12.0, 0.0};
    PlannerSettings settings;
    settings.margin = 0.2;
    const engine::Result<Route> first = PlanRoute(lot.map, kBigCar, start, {lot.parkedTailFirst}, settings);
    ASSERT_TRUE(first.Ok()) << first.Failure().message;
    const Route& route = first.Get();
    EXPECT_GE(route.manoeuvres, 1) << "a tail-first bay needs a reverse";
    EXPECT_FALSE(route.points.back().forward) << "it ends backing in";
    EXPECT_GE(route.minClearance, settings.margin);
    EXPECT_GE(ExactClearance(route, lot.boxes, kBigCar), settings.margin - 0.02);
    const RoutePoint& end = route.points.back();
    EXPECT_NEAR(end.pose.x, lot.parkedTailFirst.x, 1e-6);
    EXPECT_NEAR(end.pose.y, lot.parkedTailFirst.y, 1e-6);

    const engine::Result<Route> again = PlanRoute(lot.map, kBigCar, start, {lot.parkedTailFirst}, settings);
    ASSERT_TRUE(again.Ok());
    ASSERT_EQ(again.Get().points.size(), route.points.size());
    for (size_t i = 0; i < route.points.size(); ++i) {
        ASSERT_EQ(again.Get().points[i].pose.x, route.points[i].pose.x);
        ASSERT_EQ(again.Get().points[i].pose.y, route.points[i].pose.y);
        ASSERT_EQ(again.Get().points[i].pose.heading, route.points[i].pose.heading);
    }
}

TEST(RoutePlanner, ALongSearchGoesOnGreedierAndOneThatEndsSoonerIsUntouched) {
    const BayLot lot(2.5);
    const Pose2 start{6.0, 12.0, 0.0};
    PlannerSettings plain;
    plain.margin = 0.2;
    const engine::Result<Route> steady = PlanRoute(lot.map, kBigCar, start, {lot.parkedTailFirst}, plain);
    ASSERT_TRUE(steady.Ok()) << steady.Failure().message;
    ASSERT_GT(steady.Get().expansions, 200) << "the fixture needs a search long enough to relax";

    PlannerSettings late = plain;
    late.relaxAfter = steady.Get().expansions + 1;
    const engine::Result<Route> untouched = PlanRoute(lot.map, kBigCar, start, {lot.parkedTailFirst}, late);
    ASSERT_TRUE(untouched.Ok());
    ASSERT_EQ(untouched.Get().points.size(), steady.Get().points.size());
    for (size_t i = 0; i < steady.Get().points.size(); ++i) {
        ASSERT_EQ(untouched.Get().points[i].pose.x, steady.Get().points[i].pose.x) << "point " << i;
        ASSERT_EQ(untouched.Get().points[i].pose.y, steady.Get().points[i].pose.y) << "point " << i;
        ASSERT_EQ(untouched.Get().points[i].pose.heading, steady.Get().points[i].pose.heading) << "point " << i;
    }

    PlannerSettings early = plain;
    early.relaxAfter = 100;
    early.relaxedWeight = 5.0;
    const engine::Result<Route> relaxed = PlanRoute(lot.map, kBigCar, start, {lot.parkedTailFirst}, early);
    ASSERT_TRUE(relaxed.Ok()) << relaxed.Failure().message;
    EXPECT_LT(relaxed.Get().expansions, steady.Get().expansions / 2);
    EXPECT_GE(relaxed.Get().minClearance, plain.margin);
    EXPECT_GE(ExactClearance(relaxed.Get(), lot.boxes, kBigCar), plain.margin - 0.02);
    EXPECT_NEAR(relaxed.Get().points.back().pose.x, lot.parkedTailFirst.x, 1e-6);
    EXPECT_NEAR(relaxed.Get().points.back().pose.y, lot.parkedTailFirst.y, 1e-6);
    const engine::Result<Route> again = PlanRoute(lot.map, kBigCar, start, {lot.parkedTailFirst}, early);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Get().expansions, relaxed.Get().expansions) << "relaxed, the search is as repeatable";
    EXPECT_EQ(again.Get().points.back().distance, relaxed.Get().points.back().distance);
}

TEST(RoutePlanner, RefusesWhatCannotBeDone) {
    // A slot narrower than the car plus margins, and a slot fenced in on every side.
    const BayLot narrow(2.0);  // 5 cm a side
    const engine::Result<Route> tooTight = PlanRoute(narrow.map, kBigCar, {6.0, 12.0, 0.0}, {narrow.parkedTailFirst});
    ASSERT_FALSE(tooTight.Ok());
    EXPECT_NE(tooTight.Failure().message.find("tighter than the margin"), std::string::npos);

    FootprintMap fenced(0.0, 0.0, 40.0, 20.0);
    for (const Box2& box : {Box2{30.0, 6.0, 5.0, 0.2, 0.0}, Box2{30.0, 14.0, 5.0, 0.2, 0.0},
                            Box2{25.0, 10.0, 0.2, 4.0, 0.0}, Box2{35.0, 10.0, 0.2, 4.0, 0.0}}) {
        fenced.AddBox(box);
    }
    fenced.Build();
    const engine::Result<Route> fencedIn = PlanRoute(fenced, kBigCar, {5.0, 10.0, 0.0}, {{30.0, 10.0, 0.0}});
    ASSERT_FALSE(fencedIn.Ok());
    EXPECT_NE(fencedIn.Failure().message.find("no way to the slot"), std::string::npos);

    const BayLot lot(2.5);
    PlannerSettings budget;
    budget.maxExpansions = 5;
    const engine::Result<Route> outOfBudget = PlanRoute(lot.map, kBigCar, {6.0, 12.0, 0.0}, {lot.parkedTailFirst}, budget);
    ASSERT_FALSE(outOfBudget.Ok());
    EXPECT_NE(outOfBudget.Failure().message.find("no route found within 5 search steps"), std::string::npos);
}

TEST(RoutePlanner, AStartAgainstAParkedCarDrivesAlongItAndAway) {
    FootprintMap map(0.0, 0.0, 40.0, 20.0);
    const Box2 wall{10.0, 14.0, 4.0, 0.5, 0.0};
    map.AddBox(wall);
    map.Build();
    // The car's side is 5 cm from the wall, well inside the margin.
    const Pose2 start{10.0, 14.0 - 0.5 - 0.05 - 0.95, 0.0};
    const engine::Result<Route> route = PlanRoute(map, kBigCar, start, {{30.0, 5.0, 0.0}});
    ASSERT_TRUE(route.Ok()) << route.Failure().message;
    EXPECT_GT(ExactClearance(route.Get(), {wall}, kBigCar), 0.0) << "it never touches the wall";
}

TEST(RoutePlanner, AStartOverlappingAWallBacksOutOfItButNeverDrivesThroughIt) {
    FootprintMap map(0.0, 0.0, 40.0, 20.0);
    const Box2 wall{20.0, 10.0, 0.15, 5.0, 0.0};  // a thin wall across the middle of the lot, the goal behind it
    map.AddBox(wall);
    map.Build();
    const Pose2 goal{30.0, 10.0, 0.0};
    // Nose 10 cm into the wall, as a car left pressed against it (or a smaller one than planned for) stands.
    const double nose = kBigCar.length - kBigCar.rearOverhang;
    const Pose2 pressed{20.0 - 0.15 + 0.1 - nose, 10.0, 0.0};
    ASSERT_EQ(kBigCar.Clearance(map, pressed), 0.0);
    const engine::Result<Route> out = PlanRoute(map, kBigCar, pressed, {goal});
    ASSERT_TRUE(out.Ok()) << out.Failure().message;
    EXPECT_FALSE(out.Get().points[1].forward) << "it backs away first";
    double overlapped = 0.0;
    for (const RoutePoint& point : out.Get().points) {
        if (test::BoxGap(kBigCar.Body(point.pose), wall) <= 0.0) overlapped = point.distance;
    }
    EXPECT_LT(overlapped, 0.5) << "it is clear of the wall within half a metre, around it ever after";

    // Halfway through the wall: there is no backing out, and driving on through it is no way either.
    const Pose2 through{20.0 - 0.5 * nose, 10.0, 0.0};
    const engine::Result<Route> none = PlanRoute(map, kBigCar, through, {goal});
    EXPECT_FALSE(none.Ok());
}

}  // namespace
}  // namespace game::planning
