// The hint's route: planned off the main thread from a pose in the middle of a real level to its armed slot,
// the same every time from the same pose, and drawn as a ribbon whose forward and reverse parts are coloured
// apart, fading in ahead of the car and out behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/autopilot/HintRibbon.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/autopilot/LevelTask.h"
#include "game/autopilot/RibbonMesh.h"
#include "game/autopilot/RoutePlanJob.h"
#include "game/planning/FootprintMap.h"

namespace game::autopilot {
namespace {

using planning::Pose2;
using planning::Route;
using planning::RoutePoint;

// A real level laid out on its own, without a car.
class HintRouteTest : public ::testing::Test {
protected:
    // Leaves level pointing at the instantiated prefab and query filled in, map included. The
    // other helpers and tests read both, so this has to run before any of them. It can be called
    // again within one test, which replaces the level, the query and the map.
    void Open(int number) {
        engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
        // Component types have to be registered before the prefab is instantiated, since parsing
        // checks the types it names.
        AutopilotComponents::RegisterLevelTypes();
        // The level pointer is set from inside the scene's builder, so it is only good once
        // LoadSceneNow below has run it.
        engine.GetSceneManager().Register("Level", 0, [this, number](engine::Scene&) {
            level = engine::Resources::Instantiate("Data/Levels/Lv " + std::to_string(number));
        });
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Level"));
        engine.RunFrames(1);
        ASSERT_NE(level, nullptr);
        engine::Result<RouteQuery> read = LevelRouteQuery(*level, {});
        ASSERT_TRUE(read) << read.Failure().message;
        query = read.Take();
        EXPECT_EQ(query.level.map, nullptr) << "the map is left to the worker";
        // MidLevel and the clearance checks read the map on the test's own thread, so it is made
        // here. The boxed-in test swaps in another map at this same place before it plans.
        query.level.map = MakeFootprintMap(query.level);
    }

    // Works on a copy, so the fixture's query keeps its own start and one test can plan from
    // several poses.
    RouteQuery From(const Pose2& pose) const {
        RouteQuery from = query;
        from.start = pose;
        return from;
    }

    // The next frame: a fixed-time frame awaits the plan promised to it, so the result is there every run.
    void Deliver(const RoutePlanJob& job) {
        engine.RunFrames(1);
        EXPECT_FALSE(job.Busy()) << "the plan reported on the first frame after it started";
    }

    // Plans through the worker and runs frames until the result is handed back; none when it never came.
    std::optional<engine::Result<Route>> PlanOffTheMainThread(const Pose2& pose) {
        // Two layers: the optional tells whether the callback ran at all, the Result inside
        // whether a route was found. Callers check them in that order. This and deliveredOn are
        // declared before the job because its callback holds references to them, and locals are
        // destroyed in reverse order.
        std::optional<engine::Result<Route>> result;
        std::thread::id deliveredOn;
        RoutePlanJob job;
        job.Start(From(pose), [&](engine::Result<PlannedRoute>&& planned) {
            deliveredOn = std::this_thread::get_id();
            if (planned) result.emplace(planned.Take().route);
            else result.emplace(planned.Failure());
        });
        // No frame has run since Start, so the job must still count as busy, however quickly the
        // worker finishes.
        EXPECT_TRUE(job.Busy());
        Deliver(job);
        // A default thread id stands for no thread, so this also fails when the callback was not
        // called.
        EXPECT_EQ(deliveredOn, std::this_thread::get_id()) << "the route is handed to the main thread";
        EXPECT_FALSE(job.Busy());
        return result;
    }

    // Halfway along the level's own route from its start: where a player may have driven to.
    Pose2 MidLevel() const {
        const engine::Result<Route> reference =
            planning::PlanRoute(*query.level.map, query.shape, StartPose(*level, query.shape), query.level.goals, query.settings);
        // ASSERT macros return without a value and do not compile in a function that returns a
        // pose, hence the check and the early return.
        EXPECT_TRUE(reference);
        if (!reference) return {};
        const std::vector<RoutePoint>& points = reference.Get().points;
        // The middle by point count, not by distance driven: of 101 points this takes index 50.
        return points[points.size() / 2].pose;
    }

    engine::Engine engine;
    engine::GameObject* level = nullptr;
    RouteQuery query;  // the level's, with its map made
};

// The heading difference is wrapped before it is compared, so 3.1415926 and -3.1415926 count as
// the same heading although they differ by almost a full turn.
bool Near(const Pose2& a, const Pose2& b) {
    return std::hypot(a.x - b.x, a.y - b.y) < 1e-6 && std::fabs(planning::WrapAngle(a.heading - b.heading)) < 1e-6;
}

TEST_F(HintRouteTest, FromMidLevelTheRouteStartsAtTheCarAndEndsParkedInTheArmedSlot) {
    Open(7);
    const Pose2 mid = MidLevel();
    const Pose2 start = StartPose(*level, query.shape);
    ASSERT_GT(std::hypot(mid.x - start.x, mid.y - start.y), 3.0) << "the pose is well away from the start";

    const auto planned = PlanOffTheMainThread(mid);
    ASSERT_TRUE(planned);
    const engine::Result<Route>& route = *planned;
    ASSERT_TRUE(route) << route.Failure().message;
    // The start is held to a millionth, so a route that began at a pose merely close to the car's
    // would fail.
    EXPECT_TRUE(Near(route.Get().points.front().pose, mid));
    const Pose2& end = route.Get().points.back().pose;
    bool parked = false;
    // The end has more room than the start: 5 cm and 0.02 rad, a little over one degree. Reaching
    // any one of the goals is enough.
    for (const Pose2& goal : query.level.goals) parked = parked || (std::hypot(end.x - goal.x, end.y - goal.y) < 0.05 &&
                                                             std::fabs(planning::WrapAngle(end.heading - goal.heading)) < 0.02);
    EXPECT_TRUE(parked) << "the route ends on one of the armed slot's parked poses";
    // The small slack absorbs rounding when the route passes at exactly the margin.
    EXPECT_GE(route.Get().minClearance, query.settings.margin - 1e-6);
}

TEST_F(HintRouteTest, TheSamePoseGivesTheSameRoute) {
    Open(7);
    const Pose2 mid = MidLevel();
    const auto firstPlan = PlanOffTheMainThread(mid);
    const auto secondPlan = PlanOffTheMainThread(mid);
    ASSERT_TRUE(firstPlan && secondPlan && *firstPlan && *secondPlan);
    const engine::Result<Route>& first = *firstPlan;
    const engine::Result<Route>& second = *secondPlan;
    // The sizes must match before the loop, which indexes both routes by the first one's count.
    ASSERT_EQ(first.Get().points.size(), second.Get().points.size());
    for (size_t i = 0; i < first.Get().points.size(); ++i) {
        const RoutePoint& a = first.Get().points[i];
        const RoutePoint& b = second.Get().points[i];
        // Compared exactly, with no tolerance: the same search over the same input should repeat
        // its arithmetic bit for bit, so any dependence on timing or on the previous plan would
        // show here.
        ASSERT_TRUE(a.pose.x == b.pose.x && a.pose.y == b.pose.y && a.pose.heading == b.pose.heading &&
                    a.forward == b.forward)
            << "point " << i;
    }
}

// Poses a player can drive to, at an angle near a tight kerbside slot or a row of bays, from which the search
// at the level's weight alone floods the poses around the slot (level 36's took 100000 steps, over two
// seconds).
TEST_F(HintRouteTest, FromAPoseAtAnAngleNearATightSlotTheRouteComesWithinAFewThousandSteps) {
    struct Case {
        int level;
        Pose2 pose;
    };
    for (const Case& c : {Case{49, {-3.18, -13.82, 2.567}}, Case{36, {0.20, -11.22, 1.922}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Both cases share one engine, so each pass loads its level anew and overwrites the query
        // used below.
        Open(c.level);
        // The pose itself has to keep the margin; otherwise a failure below would say nothing
        // about the search.
        ASSERT_GE(query.shape.Clearance(*query.level.map, c.pose), query.settings.margin);
        const engine::Result<Route> route =
            planning::PlanRoute(*query.level.map, query.shape, c.pose, query.level.goals, query.settings);
        ASSERT_TRUE(route) << route.Failure().message;
        // The limit counts search steps rather than seconds, so it does not depend on how fast the
        // machine is.
        EXPECT_LT(route.Get().expansions, 40000);
        EXPECT_GE(route.Get().minClearance, query.settings.margin - 1e-6);
        bool parked = false;
        for (const Pose2& goal : query.level.goals) parked = parked || Near(route.Get().points.back().pose, goal);
        EXPECT_TRUE(parked);
    }
}

TEST_F(HintRouteTest, ACarBoxedInHasNoRouteAndSaysWhy) {
    Open(7);
    const Pose2 mid = MidLevel();
    // The level's map with a pen of walls around the car, a metre clear of it on every side.
    const planning::FootprintMap& open = *query.level.map;
    // Width and Height count cells, so the far corner is the near one plus the count times the
    // cell size. The new map thus covers the same area on the same grid.
    auto penned = std::make_shared<planning::FootprintMap>(open.MinX(), open.MinY(),
                                                           open.MinX() + open.Width() * open.CellSize(),
                                                           open.MinY() + open.Height() * open.CellSize(), open.CellSize());
    for (const planning::Box2& box : open.Boxes()) penned->AddBox(box);
    for (const planning::Circle2& circle : open.Circles()) penned->AddCircle(circle);
    const planning::Box2 body = query.shape.Body(mid);
    const double c = std::cos(body.heading), s = std::sin(body.heading);
    // Each wall is 0.4 m thick, so its centre sits 1.2 m from the body to leave its inner face 1 m
    // away. With a body 4 m by 1.8 m, along is 3.2 and across is 2.1: the front wall fills 3.0 to
    // 3.4 m ahead of the centre.
    const double along = body.halfLength + 1.2, across = body.halfWidth + 1.2;
    // The car's forward direction is (c, s) and its left is (-s, c). The extra 0.2 on each wall's
    // half length carries it to the outer faces of its neighbours, which closes the corners of the
    // pen.
    penned->AddBox({body.cx + c * along, body.cy + s * along, 0.2, across + 0.2, body.heading});
    penned->AddBox({body.cx - c * along, body.cy - s * along, 0.2, across + 0.2, body.heading});
    penned->AddBox({body.cx - s * across, body.cy + c * across, along + 0.2, 0.2, body.heading});
    penned->AddBox({body.cx + s * across, body.cy - c * across, along + 0.2, 0.2, body.heading});
    // Build comes after the last shape is added and before the map is queried or planned on.
    penned->Build();
    // The reference named open points into the map being replaced here, so it must not be used
    // past this line.
    query.level.map = penned;
    ASSERT_GE(query.shape.Clearance(*penned, mid), query.settings.margin) << "the car itself stands clear";

    const auto route = PlanOffTheMainThread(mid);
    ASSERT_TRUE(route) << "an answer comes back";
    ASSERT_FALSE(*route);
    EXPECT_FALSE(route->Failure().message.empty());
}

TEST_F(HintRouteTest, ANewerPlanSupersedesOneStillRunning) {
    Open(7);
    const Pose2 mid = MidLevel();
    int delivered = 0;
    std::optional<Pose2> from;
    RoutePlanJob job;
    // This callback only counts, so a report from the superseded plan would raise delivered to 2.
    job.Start(From(StartPose(*level, query.shape)), [&](engine::Result<PlannedRoute>&&) { ++delivered; });
    job.Start(From(mid), [&](engine::Result<PlannedRoute>&& planned) {
        ++delivered;
        if (planned) from = planned.Get().route.points.front().pose;
    });
    Deliver(job);
    // Extra frames give the older plan time to report late, which the count below would catch.
    engine.RunFrames(2);
    EXPECT_EQ(delivered, 1) << "only the newest plan reports";
    ASSERT_TRUE(from);
    // The count alone would also pass if the older plan had reported instead; the starting pose
    // tells which one did.
    EXPECT_TRUE(Near(*from, mid));
}

// A route that drives 3.5 m forwards along +x and then 3 m backwards, as a shunt into a slot does.
Route Shunt() {
    Route route;
    double distance = 0;
    for (int i = 0; i <= 35; ++i, distance += 0.1) route.points.push_back({{0.1 * i, 0.0, 0.0}, true, distance});
    // The first loop leaves distance at 3.6, which fits the first reversing point, 0.1 m back from
    // the turn at x 3.4. The turning point itself appears once, marked forward, and the last point
    // lies at x 0.5 after 6.5 m.
    for (int i = 1; i <= 30; ++i, distance += 0.1) route.points.push_back({{3.5 - 0.1 * i, 0.0, 0.0}, false, distance});
    route.length = route.points.back().distance;
    return route;
}

TEST_F(HintRouteTest, TheRibbonsForwardAndReversePartsLieOnTheirRunsAndPointTheWayTheCarMoves) {
    const Route route = Shunt();
    // One zero for each route point, so the vertices are expected at the ribbon's lift alone.
    const RibbonMesh mesh = BuildRibbonMesh(route, std::vector<float>(route.points.size(), 0.0f));
    ASSERT_EQ(mesh.subMeshes.size(), static_cast<size_t>(kRibbonParts));
    const auto part = [&](RibbonPart which) { return mesh.subMeshes[static_cast<size_t>(which)]; };
    ASSERT_GT(part(RibbonPart::Forward).indexCount, 0u);
    ASSERT_GT(part(RibbonPart::Reverse).indexCount, 0u);
    ASSERT_GT(part(RibbonPart::Arrows).indexCount, 0u);
    // Walks the part's indices rather than the whole vertex array, so only vertices that part
    // draws are measured. The limits start reversed, so the first index sets both; the counts
    // asserted above rule out an empty part.
    const auto distancesOf = [&](RibbonPart which, float& low, float& high) {
        low = 1e9f;
        high = -1e9f;
        const engine::SubMesh sub = part(which);
        for (uint32_t i = sub.indexStart; i < sub.indexStart + sub.indexCount; ++i) {
            low = std::min(low, mesh.distances[mesh.indices[i]]);
            high = std::max(high, mesh.distances[mesh.indices[i]]);
            EXPECT_NEAR(mesh.vertices[mesh.indices[i]].position.y, RibbonShape{}.lift, 0.01f) << "just above the ground";
        }
    };
    float low = 0, high = 0;
    distancesOf(RibbonPart::Forward, low, high);
    EXPECT_NEAR(low, 0.0f, 1e-4f);
    EXPECT_NEAR(high, 3.5f, 1e-4f) << "the forward part ends where the car turns back";
    distancesOf(RibbonPart::Reverse, low, high);
    // The turning point is marked forward in the route, yet the reverse part must start on it, or
    // a 0.1 m gap would open between the two.
    EXPECT_NEAR(low, 3.5f, 1e-4f);
    EXPECT_NEAR(high, 6.5f, 1e-4f);

    // Each arrowhead's tip lies ahead of its base in the way the car moves there: +x first, then -x.
    const engine::SubMesh arrows = part(RibbonPart::Arrows);
    int forwards = 0, backwards = 0;
    // Relies on three indices for each arrowhead with the tip first; the middle of the other two
    // stands for the base.
    for (uint32_t i = arrows.indexStart; i < arrows.indexStart + arrows.indexCount; i += 3) {
        const glm::vec3 tip = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 base = 0.5f * (mesh.vertices[mesh.indices[i + 1]].position + mesh.vertices[mesh.indices[i + 2]].position);
        const bool onReverse = mesh.distances[mesh.indices[i]] > 3.5f;
        EXPECT_EQ(tip.x < base.x, onReverse) << "arrow at " << mesh.distances[mesh.indices[i]] << " m";
        (onReverse ? backwards : forwards)++;
    }
    // Without these two checks the loop would pass even if one of the runs had no arrows.
    EXPECT_GT(forwards, 0);
    EXPECT_GT(backwards, 0);
}

TEST_F(HintRouteTest, TheRibbonsPartsAreDrawnInColoursApartAboveTheGround) {
    Open(1);
    engine::GameObject* holder = engine.GetSceneManager().GetActiveScene()->CreateGameObject("HintRoute");
    HintRibbon* ribbon = holder->AddComponent<HintRibbon>();
    // Only the ribbon was added to the holder, so the renderer found here has to come with it.
    const engine::MeshRenderer* renderer = holder->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->materials.size(), static_cast<size_t>(kRibbonParts));
    // Materials are picked by position, forward then reverse, and so must keep the order of the
    // ribbon's parts.
    const engine::Color forward = renderer->materials[0]->GetColor();
    const engine::Color reverse = renderer->materials[1]->GetColor();
    EXPECT_GT(std::fabs(forward.r - reverse.r) + std::fabs(forward.g - reverse.g) + std::fabs(forward.b - reverse.b), 0.5f);
    for (const auto& material : renderer->materials) {
        EXPECT_EQ(material->renderMode, engine::Material::RenderMode::Transparent) << "it fades, and sits on the markings";
    }

    // Drawn along a route on the level's ground (at y 0): the mesh follows the ground a few centimetres up.
    engine::GameObject* car = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Car");
    car->tag = "Player";
    // The car sits at 0.6 m, far above the 2 to 8 cm allowed below, so a ribbon that took its
    // height from the car would fail.
    car->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    Route route = Shunt();
    ribbon->Show(route, *car, 0.0);
    ASSERT_TRUE(ribbon->IsShown());
    ASSERT_FALSE(ribbon->GetMesh()->GetIndices().empty());
    for (const engine::MeshVertex& vertex : ribbon->GetMesh()->GetVertices()) {
        ASSERT_GT(vertex.position.y, 0.02f);
        ASSERT_LT(vertex.position.y, 0.08f);
    }
    ribbon->Clear();
    EXPECT_TRUE(ribbon->GetMesh()->GetIndices().empty());
}

TEST_F(HintRouteTest, TheRibbonFadesInAheadOfTheCarAndOutBehindIt) {
    struct Case {
        double distance, driven, revealed;
        float alpha;
        const char* what;
    };
    // The two fades differ in length: 1 m short of the front gives 0.4, while 0.75 m behind the
    // car already gives 0.5. Directly under the car the ribbon is still fully opaque.
    const Case cases[] = {
        {5.0, 0.0, 20.0, 1.0f, "drawn, ahead of the car"},
        {25.0, 0.0, 20.0, 0.0f, "past the drawing's front"},
        {19.0, 0.0, 20.0, 0.4f, "in the front's fade"},
        {4.0, 10.0, 30.0, 0.0f, "well behind the car"},
        {9.25, 10.0, 30.0, 0.5f, "just behind the car, fading"},
        {10.0, 10.0, 30.0, 1.0f, "under the car"},
    };
    for (const Case& c : cases) EXPECT_NEAR(RibbonAlpha(c.distance, c.driven, c.revealed), c.alpha, 1e-4f) << c.what;

    RibbonMesh mesh = BuildRibbonMesh(Shunt(), std::vector<float>(Shunt().points.size(), 0.0f));
    // The front at 100 m lies far past the ribbon's 6.5 m, so only the fade behind the car, at 2
    // m, shapes these values.
    ApplyRibbonFade(mesh, 2.0, 100.0);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        ASSERT_FLOAT_EQ(mesh.vertices[i].uv.x, RibbonAlpha(mesh.distances[i], 2.0, 100.0)) << "u carries the opacity";
    }
}

}  // namespace
}  // namespace game::autopilot
