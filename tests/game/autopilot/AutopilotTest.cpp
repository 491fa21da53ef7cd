// The autopilot parks a real car template by pressing the on-screen controls: into a bay between parked cars,
// backing in when the route says so, without touching anything, the same way on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/FootprintMap.h"
#include "game/vehicle/ControlPreferences.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_UIController.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/Rotator.h"
#include "game/world/MoveLoop.h"
#include "tests/game/vehicle/CarWorld.h"
#include "tests/game/world/FakeWorldLevel.h"

namespace game::autopilot {
namespace {

class AutopilotTest : public test::CarWorld {
protected:
    void Solid(engine::Transform* parent, glm::vec3 position, glm::vec3 size) {
        engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Solid");
        object->GetTransform().SetParent(parent, false);
        object->GetTransform().SetLocalPosition(position);
        object->AddComponent<engine::BoxCollider>()->size = size;
    }
    // A bay 3.2 m wide (as the levels have) to the right of the start, between two parked cars, before a wall.
    engine::GameObject* BayLot() {
        engine::GameObject* lot = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Lot");
        engine::Transform* root = &lot->GetTransform();
        Solid(root, {7.6f, 0.7f, 8.0f - 2.7f}, {4.5f, 1.4f, 2.0f});
        Solid(root, {7.6f, 0.7f, 8.0f + 2.7f}, {4.5f, 1.4f, 2.0f});
        Solid(root, {11.0f, 0.6f, 8.0f}, {0.4f, 1.2f, 14.0f});
        Solid(root, {-7.0f, 0.6f, 8.0f}, {0.4f, 1.2f, 30.0f});
        Solid(root, {2.0f, 0.6f, 22.0f}, {18.0f, 1.2f, 0.4f});
        Solid(root, {2.0f, 0.6f, -6.0f}, {18.0f, 1.2f, 0.4f});
        return lot;
    }

    // The on-screen driving controls the player would have, in button mode: the autopilot presses them.
    Valtro_MobileButtons& Controls() {
        Valtro_Settings::Instance()->useSteeringWheelForSteering = false;
        engine::GameObject* ui = engine::Resources::Instantiate("UI/DrivingControls");
        EXPECT_NE(ui, nullptr);
        return *ui->GetComponent<Valtro_MobileButtons>();
    }

    // The task of parking the largest car among the lot's solids (its goals left to the caller).
    AutopilotTask TaskAmong(engine::GameObject* lot) {
        const engine::Result<Envelope> envelope = LargestCar();
        EXPECT_TRUE(envelope);
        engine::Result<LevelFootprint> footprint = BuildLevelFootprint({lot}, envelope.Get().shape);
        EXPECT_TRUE(footprint);
        AutopilotTask task;
        task.map = footprint.Get().map;
        task.shape = envelope.Get().shape;
        return task;
    }

    struct Drive {
        Autopilot::State state = Autopilot::State::Idle;
        double seconds = 0.0;
        double closest = 1e9;  // the real body's smallest gap to the lot on any frame
        planning::Pose2 end;
        int reversedFrames = 0;
    };
    Drive Park(const std::string& carName) {
        engine::GameObject* lot = BayLot();
        Spawn(carName);
        WaitForEngine();
        engine.RunFrames(1);
        const auto prefab = engine::Resources::LoadPrefab("Car/" + carName);
        const engine::Result<CarMeasure> measure = MeasureCar(prefab->roots.front());
        EXPECT_TRUE(measure);
        AutopilotTask task = TaskAmong(lot);
        task.settings.margin = 0.25;
        task.goals = GoalsInSlot(slot, task.shape);
        autopilot = car->GetGameObject().AddComponent<Autopilot>();
        autopilot->Engage(*car, Controls(), task);

        Drive drive;
        const planning::CarShape& real = measure.Get().shape;
        const auto moving = [&] {
            return autopilot->GetState() == Autopilot::State::Driving || autopilot->GetState() == Autopilot::State::Pushing;
        };
        for (int frame = 0; frame < 90 * 60 && moving(); ++frame) {
            engine.RunFrames(1);
            const planning::Pose2 pose = CarPose(car->GetGameObject(), measure.Get().rearAxleZ);
            drive.closest = std::min(drive.closest, real.Clearance(*task.map, pose));
            if (car->direction == -1) ++drive.reversedFrames;
            drive.seconds += 1.0 / 60.0;
        }
        drive.state = autopilot->GetState();
        drive.end = CarPose(car->GetGameObject(), measure.Get().rearAxleZ);
        const planning::Box2 parked = real.Body(drive.end);
        drive.end = {parked.cx, parked.cy, drive.end.heading};
        return drive;
    }

    const planning::Box2 slot{7.6, 8.0, 2.5, 1.5, 0.0};
    Autopilot* autopilot = nullptr;
};

TEST_F(AutopilotTest, ParksTheVanInTheBayWithoutATouch) {
    const Drive drive = Park("Car5");
    ASSERT_EQ(drive.state, Autopilot::State::Arrived) << "after " << drive.seconds << " s";
    EXPECT_GT(drive.closest, 0.0) << "the body never touched the lot";
    EXPECT_NEAR(drive.end.x, slot.cx, 0.5);
    EXPECT_NEAR(drive.end.y, slot.cy, 0.4);
    EXPECT_LT(std::fabs(std::sin(drive.end.heading)), std::sin(8.0 * planning::kPi / 180.0)) << "square in the bay";
    // The bay faces the start side-on: the route turns past it and backs in, and so does the car.
    EXPECT_GE(autopilot->GetFirstRoute().manoeuvres, 1);
    EXPECT_GT(drive.reversedFrames, 60);
    EXPECT_EQ(autopilot->GetReplans(), 0) << "it kept to the route";
    EXPECT_LT(drive.seconds, 60.0);
}

// The player's steering curve is for their fingers: the autopilot's presses reach the car's steering unbent,
// and the player's own tuning is back once it lets go.
TEST_F(AutopilotTest, ThePlayersSteeringCurveLeavesItsPressesAsTheyAre) {
    engine::GameObject* lot = BayLot();
    Spawn("Car5");
    WaitForEngine();
    Valtro_MobileButtons& controls = Controls();
    engine.RunFrames(1);
    controls.tuning.Set(ControlSetting::SteerSensitivity, 0.5f);
    AutopilotTask task = TaskAmong(lot);
    task.settings.margin = 0.25;
    task.goals = GoalsInSlot(slot, task.shape);
    autopilot = car->GetGameObject().AddComponent<Autopilot>();
    autopilot->Engage(*car, controls, task);
    int partway = 0;
    for (int frame = 0; frame < 20 * 60 && autopilot->GetState() == Autopilot::State::Driving; ++frame) {
        engine.RunFrames(1);
        const float pressed = controls.rightInput - controls.leftInput;
        if (std::fabs(pressed) > 0.05f && std::fabs(pressed) < 0.95f) ++partway;
        ASSERT_EQ(car->steerInput, pressed) << "frame " << frame;
    }
    EXPECT_GT(partway, 10) << "buttons part way down, where a curve would bend the steer";
    EXPECT_TRUE(controls.commanded);
    autopilot->Disengage();
    EXPECT_FALSE(controls.commanded);
}

TEST_F(AutopilotTest, AShortCarDrivesOnIntoTheBayAsFarAsThePlannedBodyReaches) {
    // Planned for the largest car, the small one stops with its tail well short of where the large one's would
    // be; it backs on, straight, until its tail is where the planned one's is (the slot's trigger lies there).
    const Drive drive = Park("Car1");
    ASSERT_EQ(drive.state, Autopilot::State::Arrived) << "after " << drive.seconds << " s";
    EXPECT_GT(drive.closest, 0.0) << "the body never touched the lot";
    const engine::Result<Envelope> envelope = LargestCar();
    ASSERT_TRUE(envelope);
    const engine::Result<CarMeasure> small = MeasureCar(engine::Resources::LoadPrefab("Car/Car1")->roots.front());
    ASSERT_TRUE(small);
    const planning::Pose2 goal = autopilot->GetRoute().points.back().pose;
    const planning::Pose2 at = CarPose(car->GetGameObject(), small.Get().rearAxleZ);
    // Each body's tail, measured along the goal's heading from its rear axle.
    const auto tail = [&](const planning::Box2& box) {
        return (box.cx - goal.x) * std::cos(goal.heading) + (box.cy - goal.y) * std::sin(goal.heading) - box.halfLength;
    };
    const double planned = tail(envelope.Get().shape.Body(goal));
    const double parked = tail(small.Get().shape.Body(at));
    EXPECT_GT(tail(small.Get().shape.Body(goal)), planned + 0.3) << "at the goal itself the small car's tail is short";
    EXPECT_GT(parked, planned - 0.02) << "never past the planned body";
    EXPECT_LT(parked, planned + 0.2) << "backed on to it";
    EXPECT_LT(std::fabs(std::sin(at.heading - goal.heading)), std::sin(8.0 * planning::kPi / 180.0)) << "square in the bay";
}

// One drive in an engine of its own, so the second starts exactly as the first did.
class FreshLot : public AutopilotTest {
public:
    using AutopilotTest::Drive;
    void TestBody() override {}
    Drive ParkOnce(const std::string& carName) {
        SetUp();
        const Drive drive = Park(carName);
        route = autopilot->GetFirstRoute();
        TearDown();
        return drive;
    }
    planning::Route route;
};

TEST(AutopilotDeterminismTest, TheSameLotIsDrivenTheSameWayTwice) {
    auto first = std::make_unique<FreshLot>();
    const FreshLot::Drive one = first->ParkOnce("Car2");
    const planning::Route route = first->route;
    first.reset();
    auto second = std::make_unique<FreshLot>();
    const FreshLot::Drive two = second->ParkOnce("Car2");
    ASSERT_EQ(one.state, Autopilot::State::Arrived);
    ASSERT_EQ(two.state, Autopilot::State::Arrived);
    ASSERT_EQ(route.points.size(), second->route.points.size());
    EXPECT_EQ(route.length, second->route.length);
    EXPECT_EQ(one.seconds, two.seconds);
    EXPECT_EQ(one.end.x, two.end.x);
    EXPECT_EQ(one.end.y, two.end.y);
}

// A turntable in the lane ahead of the start, as the levels lay one out: the car's body crossing its trigger
// pad starts its three-second turn, and the level holds the car from then until the turn has ended.
class PlatformStageTest : public AutopilotTest {
protected:
    // The pad's middle `padAhead` metres up the lane from the deck's centre; the car on the stage pose has its
    // nose just inside a pad 3.6 m ahead.
    PlatformAnimator* Turntable(bool withPad, float padAhead = 3.6f) {
        engine::Scene* scene = engine.GetSceneManager().GetActiveScene();
        level = scene->CreateGameObject("Level")->AddComponent<test::FakeWorldLevel>();
        engine::GameObject* table = scene->CreateGameObject("Turntable");
        table->GetTransform().SetPosition({0, 0.0f, 5.0f});
        table->AddComponent<MoveLoop>();
        auto* animator = table->AddComponent<PlatformAnimator>();
        animator->keys = {{0.0f, {0, 0, 5.0f}, {0, 0, 0}, "OnStartMove"},
                          {3.0f, {0, 0, 5.0f}, {0, 90, 0}, "OnCompleteMove"}};
        animator->SetEnabled(false);
        if (withPad) {
            engine::GameObject* pad = scene->CreateGameObject("Pad", &table->GetTransform());
            pad->GetTransform().SetLocalPosition({0, 0.5f, padAhead});
            auto* box = pad->AddComponent<engine::BoxCollider>();
            box->size = {2.0f, 1.0f, 2.0f};
            box->isTrigger = true;
            pad->AddComponent<Rotator>();
        }
        return animator;
    }
    struct Trip {
        bool rode = false;
        bool pressedWhileRiding = false;
        float playedWhenLeaving = 0.0f;  // the platform's seconds when the autopilot drove on
        double standGap = 1e9;           // rear axle to the stage goal when the ride began
    };
    // `riding`, when set, is called after each frame the autopilot waits on the platform, with the frames waited.
    Trip DriveVia(PlatformAnimator* animator, const planning::Pose2& stop, int frames,
                  const std::function<void(int)>& riding = {}) {
        engine::GameObject* lot = BayLot();
        Spawn("Car2");
        if (level && levelHolds) level->held = body;
        WaitForEngine();
        engine.RunFrames(1);
        AutopilotTask task = TaskAmong(lot);
        task.settings.margin = 0.25;
        task.stages.push_back({{stop}, animator, nullptr});
        task.goals = GoalsInSlot(slot, task.shape);
        Valtro_MobileButtons& controls = Controls();
        autopilot = car->GetGameObject().AddComponent<Autopilot>();
        autopilot->maxRideSeconds = 6.0f;
        autopilot->Engage(*car, controls, task);
        const double rearAxleZ = Measure().rearAxleZ;
        Trip trip;
        int ridden = 0;
        for (int frame = 0; frame < frames && !Done(); ++frame) {
            const Autopilot::State before = autopilot->GetState();
            engine.RunFrames(1);
            const Autopilot::State now = autopilot->GetState();
            if (now == Autopilot::State::Riding && before != now) {
                trip.rode = true;
                const planning::Pose2 pose = CarPose(car->GetGameObject(), rearAxleZ);
                trip.standGap = std::hypot(pose.x - stop.x, pose.y - stop.y);
            }
            if (now == Autopilot::State::Riding && riding) riding(++ridden);
            if (now == Autopilot::State::Riding && before == now) {
                trip.pressedWhileRiding |= controls.gasButton->pressing || controls.rightButton->pressing ||
                                           controls.leftButton->pressing;
            }
            if (before == Autopilot::State::Riding && now == Autopilot::State::Driving) {
                trip.playedWhenLeaving = animator->PlayedSeconds();
            }
        }
        return trip;
    }
    bool Done() const {
        return autopilot->GetState() == Autopilot::State::Arrived || autopilot->GetState() == Autopilot::State::Failed;
    }
    CarMeasure Measure() const {
        const engine::Result<CarMeasure> measure = MeasureCar(engine::Resources::LoadPrefab("Car/Car2")->roots.front());
        EXPECT_TRUE(measure);
        return measure ? measure.Get() : CarMeasure{};
    }
    // Rear axle 4.2 m up the lane, heading along it: the car stands on the deck.
    const planning::Pose2 onTable{0.0, 4.2, planning::kPi / 2};
    test::FakeWorldLevel* level = nullptr;
    bool levelHolds = true;  // false: the level asked to hold the car leaves it free
};

TEST_F(PlatformStageTest, StopsOnThePlatformWaitsForItsTurnThenParks) {
    PlatformAnimator* animator = Turntable(true);
    const Trip trip = DriveVia(animator, onTable, 120 * 60);
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Arrived);
    EXPECT_TRUE(trip.rode);
    EXPECT_LT(trip.standGap, 0.3) << "it stopped on the stage's pose";
    EXPECT_TRUE(animator->Finished()) << "the pad started the platform";
    EXPECT_GE(trip.playedWhenLeaving, 3.0f) << "it drove on only once the platform had finished";
    EXPECT_FALSE(trip.pressedWhileRiding) << "hands off while the platform carries the car";
    EXPECT_EQ(autopilot->GetStage(), 1u);
    const CarMeasure measure = Measure();
    const planning::Box2 parked = measure.shape.Body(CarPose(car->GetGameObject(), measure.rearAxleZ));
    EXPECT_NEAR(parked.cx, slot.cx, 0.5) << "planned on from the platform into the bay";
    EXPECT_NEAR(parked.cy, slot.cy, 0.4);
}

TEST_F(PlatformStageTest, AFrozenCarWaitsUntilTheLevelReleasesIt) {
    PlatformAnimator* animator = Turntable(true);
    // Here the car stays frozen a second past the platform's end, however the level is asked.
    levelHolds = false;
    float releasedAt = 0.0f;
    const Trip trip = DriveVia(animator, onTable, 120 * 60, [&](int) {
        const bool hold = !animator->Finished() || animator->PlayedSeconds() < 4.0f;
        body->SetConstraints(hold ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
        if (!hold && releasedAt == 0.0f) releasedAt = animator->PlayedSeconds();
    });
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Arrived);
    EXPECT_GE(releasedAt, 4.0f);
    EXPECT_GE(trip.playedWhenLeaving, releasedAt) << "it drove on only once the car was released";
}

TEST_F(PlatformStageTest, HeldWhereItCrossedAPadShortOfTheStopItRidesAndPlansOnFromThere) {
    PlatformAnimator* animator = Turntable(true, 0.0f);
    const double rearAxleZ = Measure().rearAxleZ;
    double headingWhenLeaving = planning::kPi / 2;  // the last riding frame's
    const Trip trip = DriveVia(animator, onTable, 120 * 60, [&](int) {
        headingWhenLeaving = CarPose(car->GetGameObject(), rearAxleZ).heading;
    });
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Arrived);
    EXPECT_TRUE(trip.rode);
    EXPECT_GT(trip.standGap, 1.0) << "the level took the car well short of the stage's pose";
    EXPECT_EQ(level->pauses, 1);
    EXPECT_EQ(level->releases, 1);
    EXPECT_NEAR(headingWhenLeaving, 0.0, 0.05) << "the deck turned the car from north to east";
    EXPECT_EQ(autopilot->GetStage(), 1u);
    const CarMeasure measure = Measure();
    const planning::Box2 parked = measure.shape.Body(CarPose(car->GetGameObject(), measure.rearAxleZ));
    EXPECT_NEAR(parked.cx, slot.cx, 0.5);
    EXPECT_NEAR(parked.cy, slot.cy, 0.4);
}

TEST_F(PlatformStageTest, APlatformThatNeverMovesFailsWithOneLine) {
    engine::LogCapture log;
    PlatformAnimator* animator = Turntable(false);
    const Trip trip = DriveVia(animator, onTable, 60 * 60);
    EXPECT_TRUE(trip.rode);
    EXPECT_EQ(autopilot->GetState(), Autopilot::State::Failed);
    EXPECT_TRUE(log.Contains("[Autopilot] the platform of stage 1 did not carry the car"));
}

TEST_F(AutopilotTest, AWalledInCarFailsWithOneLine) {
    engine::LogCapture log;
    engine::GameObject* box = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Box");
    Solid(&box->GetTransform(), {0, 0.6f, 3.2f}, {6, 1.2f, 0.3f});
    Solid(&box->GetTransform(), {0, 0.6f, -3.2f}, {6, 1.2f, 0.3f});
    Solid(&box->GetTransform(), {1.6f, 0.6f, 0}, {0.3f, 1.2f, 6});
    Solid(&box->GetTransform(), {-1.6f, 0.6f, 0}, {0.3f, 1.2f, 6});
    Spawn("Car2");
    WaitForEngine();
    AutopilotTask task = TaskAmong(box);
    ASSERT_TRUE(task.map);
    task.goals = GoalsInSlot({0, 10, 2.5, 1.2, 0}, task.shape);
    task.settings.maxExpansions = 20000;
    Valtro_MobileButtons& controls = Controls();
    Autopilot* pilot = car->GetGameObject().AddComponent<Autopilot>();
    pilot->Engage(*car, controls, task);
    EXPECT_EQ(pilot->GetState(), Autopilot::State::Failed);
    EXPECT_TRUE(log.Contains("[Autopilot] no route"));
    engine.RunFrames(5);
    EXPECT_FALSE(controls.gasButton->pressing) << "a failed autopilot leaves the pedals alone";
    EXPECT_EQ(car->gasInput, 0.0f);
}

}  // namespace
}  // namespace game::autopilot
