// What the planner sees of a level: upright obstacles exactly, tilted ones by their bounds, and nothing of the
// ground, triggers, overhead parts or the car; the parked poses a slot asks for, centred in its painted frame;
// and a platform's stop and the level as its ride leaves it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/FootprintMap.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/FinishPoint.h"
#include "game/world/Lift.h"
#include "game/world/MoveLoop.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/Rotator.h"
#include "tests/game/vehicle/CarWorld.h"

namespace game::autopilot {
namespace {

// Builds small scenes out of colliders and checks the flat map the planner gets from them. The
// helpers stack up: a placed object gains a box, and the box becomes a drivable surface or a
// trigger. BuildLevelFootprint then takes the level's root and returns obstacles, slots with their
// parking poses, platform stops and a distance map. World x and z become the planner's x and y,
// headings count from +x, and sizes come back as half extents. LowerBound is expected to be 0 on
// whatever blocks the car and positive in the open.
class LevelFootprintTest : public test::CarWorld {
protected:
    engine::GameObject* Object(const char* name, glm::vec3 position, glm::vec3 euler, engine::Transform* parent) {
        engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject(name);
        // Position and angles are set after the parent and count in its space, so a part hung
        // under a platform or a marking is carried and turned along with it.
        object->GetTransform().SetParent(parent, false);
        object->GetTransform().SetLocalPosition(position);
        object->GetTransform().SetLocalEulerAngles(euler);
        return object;
    }
    engine::GameObject* Box(const char* name, glm::vec3 position, glm::vec3 euler, glm::vec3 size,
                            engine::Transform* parent) {
        engine::GameObject* object = Object(name, position, euler, parent);
        object->AddComponent<engine::BoxCollider>()->size = size;
        return object;
    }
    engine::GameObject* Surface(const char* name, glm::vec3 position, glm::vec3 euler, glm::vec3 size,
                                engine::Transform* parent) {
        engine::GameObject* object = Box(name, position, euler, size, parent);
        // Apart from this tag a surface is the same as any other box; the tag is what sets a ramp,
        // deck or lift floor apart from an obstacle of the same shape.
        object->tag = kDrivableTag;
        return object;
    }
    // The footprint of `level` for `shape`, which has one platform stop on its way.
    LevelFootprint WithOneStop(engine::GameObject* level, const planning::CarShape& shape) {
        engine::Result<LevelFootprint> footprint = BuildLevelFootprint({level}, shape);
        EXPECT_TRUE(footprint) << (footprint ? "" : footprint.Failure().message);
        // gtest's ASSERT macros need a function that returns void, so a failed build is recorded
        // with EXPECT and an empty footprint is returned. Callers must check the number of
        // platforms again before they take the first one.
        if (!footprint) return {};
        EXPECT_EQ(footprint.Get().platforms.size(), 1u);
        return footprint.Take();
    }
    engine::GameObject* Trigger(const char* name, glm::vec3 position, glm::vec3 size, engine::Transform* parent) {
        engine::GameObject* object = Box(name, position, {0, 0, 0}, size, parent);
        object->GetComponent<engine::BoxCollider>()->isTrigger = true;
        return object;
    }
};

// Two gates differ in one thing, whether their MoveLoop loops. The same bar at the same height
// must therefore block under one gate and leave the way open under the other.
TEST_F(LevelFootprintTest, AGateThatRisesAndSinksIsInTheWayAtEveryHeight) {
    engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    Box("Ground", {0, -0.5f, 0}, {0, 0, 0}, {60, 1, 60}, root);
    // Both bars are overhead when the map is made; only the looping one comes down again.
    engine::GameObject* gate = Box("Gate", {-5, 0, 5}, {0, 0, 0}, {0.01f, 0.01f, 0.01f}, root);
    // The gate's own box is a 1 cm cube at ground height. As a trigger it stays out of the
    // obstacles, so the count below speaks for the bars and the wall alone.
    gate->GetComponent<engine::BoxCollider>()->isTrigger = true;
    MoveLoop* looping = gate->AddComponent<MoveLoop>();
    looping->loop = true;
    looping->endValue = 3.0f;
    // The bar hangs 3 m above its gate and is 0.25 m thick, so its underside is at 2.875 m when
    // the map is made. A check of the present height alone would leave it out.
    Box("Bar", {0, 3.0f, 0}, {0, 0, 0}, {3, 0.25f, 0.35f}, &gate->GetTransform());
    engine::GameObject* resting = Box("Resting", {5, 0, 5}, {0, 0, 0}, {0.01f, 0.01f, 0.01f}, root);
    resting->GetComponent<engine::BoxCollider>()->isTrigger = true;
    resting->AddComponent<MoveLoop>()->endValue = 3.0f;
    Box("Bar", {0, 3.0f, 0}, {0, 0, 0}, {3, 0.25f, 0.35f}, &resting->GetTransform());
    Box("Wall", {0, 0.6f, 12}, {0, 0, 0}, {20, 1.2f, 0.4f}, root);  // so the map spans both gates

    const engine::Result<LevelFootprint> footprint = BuildLevelFootprint({level}, planning::CarShape{});
    ASSERT_TRUE(footprint) << footprint.Failure().message;
    ASSERT_EQ(footprint.Get().obstacles.size(), 2u) << "the looping gate's bar and the wall, not the resting bar";
    EXPECT_EQ(footprint.Get().map->LowerBound(-5, 5), 0.0);
    // The nearest obstacle to the resting gate is the wall, whose near face at z = 11.8 is 6.8 m
    // away, so a bound under 1 m would mean that the resting bar was counted.
    EXPECT_GT(footprint.Get().map->LowerBound(5, 5), 1.0);
}

// Each kind of collider appears once, at a spot of its own, so that a wrong count or a wrong
// distance points to one rule.
TEST_F(LevelFootprintTest, ObstaclesAreProjectedAndTheRestLeftOut) {
    engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    Box("Ground", {0, -0.5f, 0}, {0, 0, 0}, {60, 1, 60}, root);
    Box("Wall", {4, 0.6f, 10}, {0, 30, 0}, {0.5f, 1.2f, 8}, root);   // yawed 30 degrees
    Box("Ramp", {-6, 0.5f, 0}, {0, 0, 20}, {2, 0.2f, 4}, root);      // rolled: only its bounds
    Box("Beam", {0, 3.0f, 0}, {0, 0, 0}, {10, 0.3f, 0.3f}, root);     // overhead
    Box("Pad", {-1, 0.5f, 2}, {0, 0, 0}, {3, 1, 3}, root)->GetComponent<engine::BoxCollider>()->isTrigger = true;
    // The tag is what keeps this box out: it stands on the ground at an obstacle's height, just
    // like the wall.
    Box("Parked", {1.5f, 0.6f, 1.5f}, {0, 0, 0}, {1, 1.2f, 1}, root)->tag = "Player";
    engine::GameObject* ball = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Bollard");
    ball->GetTransform().SetParent(root, false);
    ball->GetTransform().SetLocalPosition({-3, 0.4f, 6});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    // Pitched flat and yawed 45 degrees, as a slot's trigger lies in its marking: upright all the same.
    Box("Flat", {-4, 0.6f, 12}, {90, 45, 0}, {1, 3, 1}, root);
    engine.RunFrames(1);

    const engine::Result<LevelFootprint> footprint = BuildLevelFootprint({level}, planning::CarShape{});
    ASSERT_TRUE(footprint) << footprint.Failure().message;
    const std::vector<planning::Box2>& boxes = footprint.Get().obstacles;
    // The checks below pick boxes by index and rely on creation order with the left-out parts
    // skipped: wall 0, ramp 1, bollard 2, flat box 3.
    ASSERT_EQ(boxes.size(), 4u) << "wall, ramp, bollard, flat box; not the ground, beam, pad or car";

    const planning::Box2& wall = boxes[0];
    EXPECT_NEAR(wall.cx, 4.0, 1e-4);
    EXPECT_NEAR(wall.cy, 10.0, 1e-4);
    // Full sizes come back halved: the wall's 8 m along its local z gives 4, its 0.5 m across
    // gives 0.25.
    EXPECT_NEAR(wall.halfLength, 4.0, 1e-4);
    EXPECT_NEAR(wall.halfWidth, 0.25, 1e-4);
    // Yaw turns +Z toward +X: 30 degrees of yaw is a heading of 60 degrees from +x.
    EXPECT_NEAR(std::cos(wall.heading), std::cos(planning::kPi / 3), 1e-4);
    EXPECT_NEAR(std::fabs(std::sin(wall.heading)), std::sin(planning::kPi / 3), 1e-4);

    const planning::Box2& ramp = boxes[1];
    EXPECT_NEAR(ramp.halfLength, 2.0, 1e-4) << "along z the roll changes nothing";
    // Rolled by 20 degrees, the plate reaches 1 * cos 20 + 0.1 * sin 20 = 0.940 + 0.034 = 0.974 to
    // each side. The limit of 0.94 is just above the first term, so the plate's thickness has to
    // be counted too.
    EXPECT_GT(ramp.halfWidth, 0.94) << "across, the tilted plate covers more than its flat half width";

    const planning::Box2& flat = boxes[3];
    EXPECT_NEAR(flat.halfLength, 1.5, 1e-4) << "its local y lies along the ground";
    EXPECT_NEAR(flat.halfWidth, 0.5, 1e-4);
    // A box looks the same from both ends, so its heading may point either way along the long
    // axis; the absolute value accepts both.
    EXPECT_NEAR(std::fabs(std::cos(flat.heading)), std::cos(planning::kPi / 4), 1e-4);

    const planning::FootprintMap& map = *footprint.Get().map;
    EXPECT_EQ(map.LowerBound(4, 10), 0.0) << "inside the wall";
    EXPECT_GT(map.LowerBound(-1, 2), 1.0) << "the trigger pad blocks nothing";
    EXPECT_GT(map.LowerBound(1.5, 1.5), 0.0) << "nor does the car";
    EXPECT_EQ(map.LowerBound(-3, 6), 0.0) << "the bollard";
    // This point is 0.6 m from the bollard's centre, 0.3 m outside its radius, so the sphere must
    // not be blown up to twice its size.
    EXPECT_GT(map.LowerBound(-3, 6.6), 0.0);
    EXPECT_FALSE(footprint.Get().hasSlot);
}

TEST_F(LevelFootprintTest, ASlotAsksForTheBodyCentredOnItEitherWayRound) {
    const planning::CarShape shape;
    // At heading 0 the half length lies along x and the half width along y. The slot is thus 2.5 m
    // by 5.2 m with its longer side named as the width, and the poses must follow the longer side,
    // not the heading.
    const planning::Box2 slot{10, 5, 1.25, 2.6, 0.0};  // longer across x: the car parks along y
    const std::vector<planning::Pose2> goals = GoalsInSlot(slot, shape);
    ASSERT_EQ(goals.size(), 2u);
    for (const planning::Pose2& goal : goals) {
        // The body's box is compared and not the pose itself, because it is the body that has to
        // sit in the middle of the slot.
        const planning::Box2 parked = shape.Body(goal);
        EXPECT_NEAR(parked.cx, 10, 1e-9);
        EXPECT_NEAR(parked.cy, 5, 1e-9);
        EXPECT_NEAR(std::fabs(std::sin(goal.heading)), 1.0, 1e-9);
    }
    // The two poses are half a turn apart: nose in and tail in. Wrapping the difference keeps the
    // check independent of how each heading is written.
    EXPECT_NEAR(std::fabs(planning::WrapAngle(goals[0].heading - goals[1].heading)), planning::kPi, 1e-9);
}

TEST_F(LevelFootprintTest, TheCarParksCentredInTheSlotsPaintedFrameNotOnItsTrigger) {
    // A slot as the levels build it, turned to face +x: its marking lies flat, and the trigger is a band across
    // the marking's far end; a second slot without a painting is its trigger's box.
    engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    Box("Wall", {0, 0.6f, 30}, {0, 0, 0}, {20, 1.2f, 0.4f}, root);
    engine::GameObject* slot = Object("Slot1", {8, 0, 15}, {0, 90, 0}, root);
    // Pitched by 90 degrees, the marking's local y lies along the slot's forward axis, which the
    // slot's yaw of 90 degrees points to +x. The painting's 5.6 m therefore run along world x and
    // its 3.2 m along z.
    engine::GameObject* marking = Object("Marking", {0, 0, 0}, {90, 0, 0}, &slot->GetTransform());
    marking->AddComponent<engine::SpriteRenderer>()->size = {3.2f, 5.6f};
    // The band sits 2.5 m along the marking's y, so its centre is at x = 10.5 in the world while
    // the painting's is at x = 8. The 0.5 m along local -z lifts it off the ground.
    Trigger("Target", {0, 2.5f, -0.5f}, {2.0f, 0.4f, 1.0f}, &marking->GetTransform())->AddComponent<FinishPoint>();
    Trigger("Slot2", {-8, 0.5f, 15}, {2, 1, 4}, root)->AddComponent<FinishPoint>();
    engine.RunFrames(1);

    const planning::CarShape shape;
    const engine::Result<LevelFootprint> footprint = BuildLevelFootprint({level}, shape);
    ASSERT_TRUE(footprint) << footprint.Failure().message;
    ASSERT_TRUE(footprint.Get().hasSlot);
    const planning::Box2& frame = footprint.Get().slot;
    // The single slot and its goals belong to the first slot found, Slot1; both slots are in the
    // list checked further down.
    EXPECT_NEAR(frame.cx, 8.0, 1e-4);
    EXPECT_NEAR(frame.cy, 15.0, 1e-4);
    EXPECT_NEAR(frame.halfLength, 2.8, 1e-4) << "the frame runs along x";
    EXPECT_NEAR(frame.halfWidth, 1.6, 1e-4);
    EXPECT_NEAR(std::fabs(std::cos(frame.heading)), 1.0, 1e-4);
    for (const planning::Pose2& goal : footprint.Get().goals) {
        const planning::Box2 parked = shape.Body(goal);
        EXPECT_NEAR(parked.cx, 8.0, 1e-4) << "centred in the frame, not 2.5 m on at the band";
        EXPECT_NEAR(parked.cy, 15.0, 1e-4);
    }
    ASSERT_EQ(footprint.Get().slots.size(), 2u);
    EXPECT_NEAR(footprint.Get().slots[1].cx, -8.0, 1e-4);
    // The trigger is 2 m by 4 m, and the longer side becomes the length: half of 4 is 2.
    EXPECT_NEAR(footprint.Get().slots[1].halfLength, 2.0, 1e-4) << "without a painting, the trigger's own box";
}

// The ride is worked out from the animator's keys without playing it, so one build has to give the
// map before the ride, the map after it and the pose the car is carried to.
TEST_F(LevelFootprintTest, APlatformOnTheWayGivesItsStopAndTheLevelAsTheRideLeavesIt) {
    engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    Box("Wall", {0, 0.6f, 30}, {0, 0, 0}, {20, 1.2f, 0.4f}, root);
    // A turntable at (0, 10), turned 90 degrees by its last key, with one rail on its right and its pad ahead.
    engine::GameObject* table = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Turntable");
    table->GetTransform().SetParent(root, false);
    table->GetTransform().SetLocalPosition({0, 0, 10});
    auto* animator = table->AddComponent<PlatformAnimator>();
    animator->keys = {{0.0f, {0, 0, 10}, {0, 0, 0}, ""}, {4.0f, {0, 0, 10}, {0, 90, 0}, ""}};
    // Disabled before the frame runs, the animator leaves the table at its first key, which is the
    // state the map before the ride describes.
    animator->SetEnabled(false);
    // The rail covers x 1.6 to 1.8 and z 6.5 to 13.5 at first. A quarter turn about (0, 10) takes
    // local +x to world -z, so afterwards it covers z 8.2 to 8.4 and x -3.5 to 3.5.
    Box("Rail", {1.7f, 0.45f, 0}, {0, 0, 0}, {0.2f, 0.9f, 7.0f}, &table->GetTransform());
    // The pad lies 1.5 m ahead of the table's centre, so a stop taken from the pad would come out
    // at z = 11.5 and fail the check for 10.
    Trigger("Pad", {0, 1.0f, 1.5f}, {2.6f, 1.4f, 0.5f}, &table->GetTransform())->AddComponent<Rotator>();
    engine.RunFrames(1);

    const planning::CarShape shape;
    const LevelFootprint footprint = WithOneStop(level, shape);
    // The helper only records a wrong count and goes on, and front() on an empty vector is
    // undefined, so the test has to stop here.
    ASSERT_EQ(footprint.platforms.size(), 1u);
    const PlatformStop& stop = footprint.platforms.front();
    EXPECT_EQ(stop.platform.Get(), animator);
    ASSERT_EQ(stop.goals.size(), 2u);
    for (const planning::Pose2& goal : stop.goals) {
        const planning::Box2 standing = shape.Body(goal);
        EXPECT_NEAR(standing.cx, 0.0, 1e-6) << "the body centred on the deck";
        EXPECT_NEAR(standing.cy, 10.0, 1e-6);
        EXPECT_NEAR(std::fabs(std::sin(goal.heading)), 1.0, 1e-6) << "along the deck's z";
        // A quarter turn to the right (toward +x): heading north becomes heading east, about the deck's centre.
        const planning::Box2 carried = shape.Body(stop.Carried(goal));
        EXPECT_NEAR(carried.cx, 0.0, 1e-4);
        EXPECT_NEAR(carried.cy, 10.0, 1e-4);
        EXPECT_NEAR(std::fabs(std::cos(stop.Carried(goal).heading)), 1.0, 1e-5);
    }
    // The two goals face opposite ways along z and their order is left open, so the one with the
    // positive heading is picked. Its pi/2 less the quarter turn gives 0.
    const planning::Pose2 north = stop.goals[0].heading > 0 ? stop.goals[0] : stop.goals[1];
    EXPECT_NEAR(stop.Carried(north).heading, 0.0, 1e-5) << "north turns to east";

    // The rail stands east of the centre before the ride and south of it after; the fixed wall stays.
    const planning::FootprintMap& before = *footprint.map;
    ASSERT_TRUE(stop.mapAfter);
    const planning::FootprintMap& after = *stop.mapAfter;
    // Each point is inside the rail in one map and about 4 m from it in the other: (1.7, 12.5)
    // before the ride, (-2.5, 8.3) after it. A map that kept the old rail or missed the turned one
    // fails.
    EXPECT_EQ(before.LowerBound(1.7, 12.5), 0.0);
    EXPECT_GT(before.LowerBound(-2.5, 8.3), 0.5);
    EXPECT_GT(after.LowerBound(1.7, 12.5), 0.5);
    EXPECT_EQ(after.LowerBound(-2.5, 8.3), 0.0);
    EXPECT_EQ(after.LowerBound(5, 30), 0.0);
    EXPECT_GT(before.LowerBound(0, 10), 1.0) << "the trigger pad blocks nothing";
}

// Blocking has to be judged against the surface the car stands on, not against one fixed height:
// the deck's top is drivable at 2.5 m, while its edge is a drop and counts as blocked.
TEST_F(LevelFootprintTest, ARampAndADeckAreDrivenOnAndWhatStandsOnThemIsInTheWay) {
    // A deck 2.5 m up, above the ceiling a car at the ground sees: a 1:7 ramp climbs to it from z = 0 to 17.5
    // between walls; rails stand on its rim except west of the ramp's top, where its side drops to the ground.
    engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    Box("Ground", {0, -0.5f, 0}, {0, 0, 0}, {80, 1, 80}, root);
    const float rise = 2.5f, run = 17.5f, pitch = std::atan(rise / run);
    // The middle of the ramp's top face should be at half the rise and half the run. The box's
    // centre is half its thickness, 0.15 m, below that along the tilted normal, hence the cosine
    // on y and the sine on z. The negative pitch raises the +z end.
    Surface("Ramp", {0, rise / 2 - std::cos(pitch) * 0.15f, run / 2 + std::sin(pitch) * 0.15f},
            {-glm::degrees(pitch), 0, 0}, {3.8f, 0.3f, std::hypot(run, rise)}, root);
    Surface("Deck", {0, rise / 2, run + 5}, {0, 0, 0}, {12, rise, 10}, root);
    // The walls reach from the ground to 0.9 m above the deck, and their inner faces at x = 1.9
    // and -1.9 touch the ramp's sides, so no strip of open drop is left beside it.
    for (const float x : {-2.05f, 2.05f}) Box("RampWall", {x, (rise + 0.9f) / 2, run / 2}, {0, 0, 0}, {0.3f, rise + 0.9f, run}, root);
    Box("RailEast", {5.85f, rise + 0.45f, run + 5}, {0, 0, 0}, {0.3f, 0.9f, 10}, root);
    Box("RailNorth", {0, rise + 0.45f, run + 9.85f}, {0, 0, 0}, {12, 0.9f, 0.3f}, root);
    // This rail starts at x = 2.2, the outer face of the east ramp wall, and runs to the deck's
    // corner at 6. West of the ramp the same edge is left open for the drop checks.
    Box("RailSouth", {4.1f, rise + 0.45f, run + 0.15f}, {0, 0, 0}, {3.8f, 0.9f, 0.3f}, root);
    // Without the Player tag this is an obstacle like any other, although its underside is 2.5 m
    // above the ground.
    Box("ParkedCar", {3, rise + 0.75f, run + 5}, {0, 0, 0}, {1.9f, 1.5f, 4.6f}, root);
    // The sign's underside is 2.4 m above the deck, measured from the surface beneath it and not
    // from the ground.
    Box("Sign", {-3, rise + 2.6f, run + 5}, {0, 0, 0}, {1, 0.4f, 0.1f}, root);
    engine.RunFrames(1);

    const engine::Result<LevelFootprint> footprint = BuildLevelFootprint({level}, planning::CarShape{});
    ASSERT_TRUE(footprint) << footprint.Failure().message;
    const planning::FootprintMap& map = *footprint.Get().map;
    struct Point {
        const char* what;
        double x, z;
        bool blocked;
    };
    const Point points[] = {
        {"the ramp's foot, level with the ground", 0, 0.2, false},
        {"halfway up the ramp", 0, run / 2, false},
        {"the ramp's top, level with the deck", 0, run, false},
        {"the deck", -2, run + 5, false},
        {"under a sign out of reach above the deck", -3, run + 5.4, false},
        {"the ramp's side wall", 2.05, run / 2, true},
        {"a rail on the deck's rim", 5.85, run + 5, true},
        {"a parked car on the deck", 3, run + 5, true},
        {"the deck's side where it drops to the ground", -4, run + 0.05, true},
        {"the deck's end where it drops to the ground", -5.97, run + 2, true},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.what);
        if (point.blocked) {
            EXPECT_EQ(map.LowerBound(point.x, point.z), 0.0);
        } else {
            // The limit matters most at the sign: its face is at z = 22.55 and the point at 22.9,
            // so a counted sign would give at most 0.35 and fail.
            EXPECT_GT(map.LowerBound(point.x, point.z), 0.4);
        }
    }
}

// The same edges of the floor change their meaning with the ride: the end that was level with its
// surroundings becomes a drop, and the end that faced a wall becomes the way on.
TEST_F(LevelFootprintTest, ALiftsFloorMeetsTheDeckOnlyOnceItIsUp) {
    // A lift's floor at the ground, entered from the south; its ride takes it 2.4 m up to the deck to its north.
    engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    Box("Ground", {0, -0.5f, 0}, {0, 0, 0}, {60, 1, 60}, root);
    Box("Wall", {0, 0.6f, -15}, {0, 0, 0}, {20, 1.2f, 0.4f}, root);
    // The deck's top is at 2.4 m, the height of the lift's last key, and its south face is at z =
    // 4.2, just where the floor ends, so the raised floor joins it without a gap or a step.
    Surface("Deck", {0, 1.2f, 9.2f}, {0, 0, 0}, {12, 2.4f, 10}, root);
    engine::GameObject* lift = Object("Lift", {0, 0, 0}, {0, 0, 0}, root);
    auto* animator = lift->AddComponent<PlatformAnimator>();
    animator->keys = {{0.0f, {0, 0, 0}, {0, 0, 0}, ""}, {4.0f, {0, 2.4f, 0}, {0, 0, 0}, ""}};
    animator->SetEnabled(false);
    // Centred 0.15 m down and 0.3 m thick, the floor has its top at height 0, flush with the
    // ground. It covers x -1.8 to 1.8 and z -4.2 to 4.2.
    Surface("Floor", {0, -0.15f, 0}, {0, 0, 0}, {3.6f, 0.3f, 8.4f}, &lift->GetTransform());
    Trigger("Pad", {0, 1.0f, 1.55f}, {3.0f, 1.4f, 0.5f}, &lift->GetTransform())->AddComponent<Lift>();
    engine.RunFrames(1);

    const planning::CarShape shape;
    const LevelFootprint footprint = WithOneStop(level, shape);
    ASSERT_EQ(footprint.platforms.size(), 1u);
    const PlatformStop& stop = footprint.platforms.front();
    const planning::Pose2 carried = stop.Carried(stop.goals.front());
    // Both keys share the same x, z and angles, so the planner's flat pose must come back
    // unchanged; the change of height shows in the map alone.
    EXPECT_NEAR(carried.x, stop.goals.front().x, 1e-4) << "the ride only lifts";
    EXPECT_NEAR(carried.y, stop.goals.front().y, 1e-4);
    const planning::FootprintMap& before = *footprint.map;
    const planning::FootprintMap& after = *stop.mapAfter;
    EXPECT_GT(before.LowerBound(0, -4.1), 1.0) << "the floor's south end is level with the ground";
    // The points at the edges lie 5 cm inside the floor's outline, here 4.15 against 4.2, so they
    // test the border itself and not the open middle.
    EXPECT_EQ(before.LowerBound(0, 4.15), 0.0) << "the deck's face stands at its north end";
    EXPECT_GT(before.LowerBound(0, 0), 1.0) << "the pad blocks nothing";
    EXPECT_EQ(after.LowerBound(0, -4.15), 0.0) << "up, the floor's south end drops to the ground";
    EXPECT_GT(after.LowerBound(0, 4.15), 1.0) << "and its north end meets the deck";
    EXPECT_EQ(after.LowerBound(1.75, 0), 0.0) << "and its sides, flush with the ground below, now drop to it";
}

}  // namespace
}  // namespace game::autopilot
