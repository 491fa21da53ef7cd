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
#include "game/world/Lift.h"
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

// A ramp up to a raised deck, walled on both sides, as the levels build one: a 1:7 slope between two 2 m
// transitions at half that, its foot 4 m ahead of the start, climbing `rise` metres along +Z.
class RampTest : public AutopilotTest {
protected:
    static constexpr float kRise = 1.5f;
    static constexpr float kFoot = 4.0f;
    static constexpr float kWidth = 3.8f;
    void Drivable(engine::Transform* parent, glm::vec3 position, float pitch, glm::vec3 size) {
        engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Surface");
        object->tag = kDrivableTag;
        object->GetTransform().SetParent(parent, false);
        object->GetTransform().SetLocalPosition(position);
        object->GetTransform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        object->AddComponent<engine::BoxCollider>()->size = size;
    }
    // Returns the level's root; `top` is where the ramp meets the deck.
    engine::GameObject* RampAndDeck() {
        engine::GameObject* level = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Ramp");
        engine::Transform* root = &level->GetTransform();
        const float gradient = 1.0f / 7.0f, slab = 0.3f;
        const float main = (kRise - 2.0f * gradient) / gradient;
        float along = kFoot, height = 0.0f;
        for (const auto& [run, slope] : {std::pair{2.0f, gradient / 2}, std::pair{main, gradient}, std::pair{2.0f, gradient / 2}}) {
            // Each slab's top face runs from (along, height) on by `run`; its centre lies half its thickness below.
            const float climb = run * slope, pitch = std::atan(slope);
            Drivable(root, {0.0f, height + climb / 2 - std::cos(pitch) * slab / 2, along + run / 2 + std::sin(pitch) * slab / 2},
                     -glm::degrees(pitch), {kWidth, slab, std::hypot(run, climb)});
            along += run;
            height += climb;
        }
        top = along;
        Drivable(root, {0.0f, kRise / 2, top + 8.0f}, 0.0f, {12.0f, kRise, 16.0f});
        // Side walls from the ground to a parapet above the slope and round the deck; the start's lane behind.
        Solid(root, {-kWidth / 2 - 0.15f, (kRise + 0.9f) / 2, (kFoot + top) / 2}, {0.3f, kRise + 0.9f, top - kFoot});
        Solid(root, {kWidth / 2 + 0.15f, (kRise + 0.9f) / 2, (kFoot + top) / 2}, {0.3f, kRise + 0.9f, top - kFoot});
        Solid(root, {-kWidth / 2 - 0.15f, 0.6f, kFoot / 2 - 3.0f}, {0.3f, 1.2f, kFoot + 6.0f});
        Solid(root, {kWidth / 2 + 0.15f, 0.6f, kFoot / 2 - 3.0f}, {0.3f, 1.2f, kFoot + 6.0f});
        Solid(root, {0.0f, 0.6f, -6.0f}, {kWidth + 0.6f, 1.2f, 0.3f});
        for (const float x : {-6.0f, 6.0f}) Solid(root, {x, kRise + 0.45f, top + 8.0f}, {0.3f, 0.9f, 16.0f});
        for (const float x : {-4.1f, 4.1f}) Solid(root, {x, kRise + 0.45f, top + 0.15f}, {3.8f, 0.9f, 0.3f});
        Solid(root, {0.0f, kRise + 0.45f, top + 16.0f}, {12.0f, 0.9f, 0.3f});
        return level;
    }
    [[nodiscard]] bool Underway() const {
        const Autopilot::State state = autopilot->GetState();
        return state == Autopilot::State::Driving || state == Autopilot::State::Riding || state == Autopilot::State::Pushing;
    }
    float top = 0.0f;
};

struct SlopeCase {
    const char* name;
    bool downhill;  // starts on the deck facing the ramp and parks at its foot
};

class RampDriveTest : public RampTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(RampDriveTest, HoldsItsSpeedOnTheSlopeAndNeverRollsBack) {
    engine::GameObject* level = RampAndDeck();
    Spawn("Car5");  // the longest car: nose and tail must clear the crest and the foot
    const bool downhill = GetParam().downhill;
    if (downhill) {
        car->GetTransform().SetPositionAndRotation({0.0f, kRise + 0.05f, top + 9.0f}, engine::QuatFromEulerDegrees({0, 180, 0}));
    }
    WaitForEngine();
    engine.RunFrames(1);
    AutopilotTask task = TaskAmong(level);
    const planning::Box2 goal = downhill ? planning::Box2{0.0, -1.0, 2.6, 1.0, -planning::kPi / 2}
                                         : planning::Box2{0.0, top + 9.0, 2.6, 1.0, planning::kPi / 2};
    task.goals = {GoalsInSlot(goal, task.shape).front()};
    autopilot = car->GetGameObject().AddComponent<Autopilot>();
    autopilot->Engage(*car, Controls(), task);
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Driving);
    const CarMeasure measure = MeasureCar(engine::Resources::LoadPrefab("Car/Car5")->roots.front()).Get();
    double slowest = 1e9, fastest = 0.0, closest = 1e9;
    int backwards = 0;
    for (int frame = 0; frame < 60 * 60 && Underway(); ++frame) {
        engine.RunFrames(1);
        const double z = Position().z;
        const double along = ForwardVelocity();  // both ways are driven nose first
        if (along < -0.05) ++backwards;
        if (z > kFoot + 2.0 && z < top - 2.0) {
            slowest = std::min(slowest, along);
            fastest = std::max(fastest, along);
        }
        closest = std::min(closest, measure.shape.Clearance(*task.map, CarPose(car->GetGameObject(), measure.rearAxleZ)));
    }
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Arrived);
    EXPECT_EQ(backwards, 0) << "it never rolled against its way";
    EXPECT_GT(slowest, 0.8 * autopilot->cruiseSpeed) << "it kept its speed on the 1:7 slope";
    EXPECT_LT(fastest, autopilot->cruiseSpeed + 0.3) << "it did not run away on the slope";
    EXPECT_GT(closest, 0.0) << "the body never touched the walls";
    const planning::Box2 parked = measure.shape.Body(CarPose(car->GetGameObject(), measure.rearAxleZ));
    EXPECT_NEAR(parked.cy, goal.cy, 0.4);
    EXPECT_NEAR(Position().y, downhill ? 0.0 : kRise, 0.2) << "on the level it was meant to reach";
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, RampDriveTest,
                         ::testing::Values(SlopeCase{"Uphill", false}, SlopeCase{"Downhill", true}),
                         [](const ::testing::TestParamInfo<SlopeCase>& param) { return std::string(param.param.name); });

TEST_F(RampTest, AStopHalfwayUpHoldsTheCarWhereItStands) {
    // The way stops on the slope (a stage whose platform plays for two seconds without moving) and then goes on
    // up to the deck: standing there and pulling away again, the car never rolls back down.
    engine::GameObject* level = RampAndDeck();
    engine::GameObject* pause = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Pause");
    auto* animator = pause->AddComponent<PlatformAnimator>();
    animator->moves = false;
    animator->keys = {{0.0f, {}, {}, ""}, {2.0f, {}, {}, ""}};
    animator->SetEnabled(false);
    Spawn("Car5");
    WaitForEngine();
    engine.RunFrames(1);
    AutopilotTask task = TaskAmong(level);
    const double halfway = kFoot + 0.5 * (top - kFoot);
    task.stages.push_back({{{0.0, halfway - (0.5 * task.shape.length - task.shape.rearOverhang), planning::kPi / 2}}, animator, nullptr});
    task.goals = {GoalsInSlot({0.0, top + 9.0, 2.6, 1.0, planning::kPi / 2}, task.shape).front()};
    autopilot = car->GetGameObject().AddComponent<Autopilot>();
    autopilot->Engage(*car, Controls(), task);
    double furthest = -1e9, rolledBack = 0.0, rolledBackStanding = 0.0, heightWhenStopped = 0.0;
    for (int frame = 0; frame < 60 * 60 && Underway(); ++frame) {
        engine.RunFrames(1);
        if (autopilot->GetState() == Autopilot::State::Riding && !animator->IsEnabled()) {
            animator->SetEnabled(true);
            heightWhenStopped = Position().y;
        }
        furthest = std::max(furthest, static_cast<double>(Position().z));
        rolledBack = std::max(rolledBack, furthest - Position().z);
        if (autopilot->GetState() == Autopilot::State::Riding) rolledBackStanding = rolledBack;
    }
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Arrived);
    EXPECT_EQ(autopilot->GetStage(), 1u);
    EXPECT_GT(heightWhenStopped, 0.5) << "it stopped on the slope";
    EXPECT_LT(rolledBackStanding, 0.01) << "held where it stopped on the slope";
    // Pulling away, the clutch takes a moment to bite, and the car gives back a few centimetres as a driver's
    // does; left standing on the slope, it would roll back down.
    EXPECT_LT(rolledBack, 0.1) << "pulled away without rolling back down";
    EXPECT_NEAR(Position().y, kRise, 0.2);
}

// A car lift as the levels build one: its floor at the ground between the shaft's walls, a pad across it a
// little ahead of its middle, a four-second ride 2.4 m up to a deck to the north, the level holding the car
// from the ride's first key to its last.
TEST_F(AutopilotTest, TheCarStopsOnTheLiftRidesUpAndDrivesOffOntoTheDeck) {
    engine::Scene* scene = engine.GetSceneManager().GetActiveScene();
    auto* world = scene->CreateGameObject("World")->AddComponent<test::FakeWorldLevel>();
    engine::GameObject* level = scene->CreateGameObject("Level");
    engine::Transform* root = &level->GetTransform();
    const float height = 2.4f, liftZ = 10.0f;
    const glm::vec3 down{0, 0, liftZ}, up{0, height, liftZ};
    engine::GameObject* lift = scene->CreateGameObject("Lift", root);
    lift->GetTransform().SetLocalPosition(down);
    lift->AddComponent<engine::Rigidbody>()->isKinematic = true;
    lift->AddComponent<MoveLoop>();
    auto* animator = lift->AddComponent<PlatformAnimator>();
    animator->keys = {{0.0f, down, {}, "OnStartMove"}, {0.5f, down, {}, ""}, {4.5f, up, {}, ""}, {5.0f, up, {}, "OnCompleteMove"}};
    animator->SetEnabled(false);
    engine::GameObject* floor = scene->CreateGameObject("Floor", &lift->GetTransform());
    floor->tag = kDrivableTag;
    floor->GetTransform().SetLocalPosition({0, -0.15f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {3.6f, 0.3f, 8.4f};
    engine::GameObject* pad = scene->CreateGameObject("Pad", &lift->GetTransform());
    pad->GetTransform().SetLocalPosition({0, 1.0f, 1.55f});
    auto* trigger = pad->AddComponent<engine::BoxCollider>();
    trigger->size = {3.0f, 1.4f, 0.5f};
    trigger->isTrigger = true;
    pad->AddComponent<Lift>();
    engine::GameObject* deck = scene->CreateGameObject("Deck", root);
    deck->tag = kDrivableTag;
    deck->GetTransform().SetLocalPosition({0, height / 2, liftZ + 4.2f + 6.0f});
    deck->AddComponent<engine::BoxCollider>()->size = {10, height, 12};
    // The shaft's walls, the lane to it and the deck's parapets.
    for (const float x : {-2.0f, 2.0f}) Solid(root, {x, (height + 0.9f) / 2, liftZ}, {0.3f, height + 0.9f, 8.8f});
    for (const float x : {-2.0f, 2.0f}) Solid(root, {x, 0.6f, 0.5f}, {0.3f, 1.2f, 10.6f});
    Solid(root, {0, 0.6f, -4.8f}, {4.3f, 1.2f, 0.3f});
    for (const float x : {-5.0f, 5.0f}) Solid(root, {x, height + 0.45f, liftZ + 10.2f}, {0.3f, 0.9f, 12});
    Solid(root, {0, height + 0.45f, liftZ + 16.2f}, {10, 0.9f, 0.3f});
    for (const float x : {-3.5f, 3.5f}) Solid(root, {x, height + 0.45f, liftZ + 4.3f}, {3.0f, 0.9f, 0.3f});

    Spawn("Car5");
    world->held = body;
    WaitForEngine();
    engine.RunFrames(1);
    const engine::Result<Envelope> envelope = LargestCar();
    ASSERT_TRUE(envelope);
    const engine::Result<LevelFootprint> footprint = BuildLevelFootprint({level}, envelope.Get().shape);
    ASSERT_TRUE(footprint) << footprint.Failure().message;
    ASSERT_EQ(footprint.Get().platforms.size(), 1u) << "the lift is a stop on the way";
    AutopilotTask task = TaskForLevel(footprint.Get(), envelope.Get().shape);
    const planning::Box2 goal{0.0, liftZ + 11.0, 2.6, 1.0, planning::kPi / 2};
    task.goals = {GoalsInSlot(goal, task.shape).front()};
    autopilot = car->GetGameObject().AddComponent<Autopilot>();
    autopilot->Engage(*car, Controls(), task);
    const CarMeasure measure = MeasureCar(engine::Resources::LoadPrefab("Car/Car5")->roots.front()).Get();
    double closest = 1e9, tailWhenHeld = -1e9, highestRiding = 0.0;
    bool rode = false;
    for (int frame = 0; frame < 90 * 60 && (autopilot->GetState() == Autopilot::State::Driving ||
                                           autopilot->GetState() == Autopilot::State::Riding ||
                                           autopilot->GetState() == Autopilot::State::Pushing); ++frame) {
        const bool wasRiding = autopilot->GetState() == Autopilot::State::Riding;
        engine.RunFrames(1);
        const planning::Pose2 pose = CarPose(car->GetGameObject(), measure.rearAxleZ);
        if (autopilot->GetState() == Autopilot::State::Riding) {
            if (!wasRiding) tailWhenHeld = measure.shape.Body(pose).cy - measure.shape.Body(pose).halfLength;
            rode = true;
            highestRiding = std::max(highestRiding, static_cast<double>(Position().y));
        } else {
            // The level as it stands: before the ride, and as the ride leaves it.
            const planning::FootprintMap& map = rode ? *footprint.Get().platforms.front().mapAfter : *task.map;
            closest = std::min(closest, measure.shape.Clearance(map, pose));
        }
    }
    ASSERT_EQ(autopilot->GetState(), Autopilot::State::Arrived);
    EXPECT_TRUE(rode);
    EXPECT_FALSE(pad->IsActiveSelf()) << "the pad started the ride and went out of use";
    EXPECT_TRUE(animator->Finished());
    EXPECT_EQ(world->pauses, 1);
    EXPECT_EQ(world->releases, 1);
    EXPECT_GT(tailWhenHeld, liftZ - 4.2 + 0.1) << "held with its tail on the floor, clear of the entrance";
    EXPECT_NEAR(highestRiding, height, 0.2) << "it rode up with the floor";
    EXPECT_EQ(autopilot->GetStage(), 1u);
    EXPECT_GT(closest, 0.0) << "the body never touched the shaft or the parapets";
    const planning::Box2 parked = measure.shape.Body(CarPose(car->GetGameObject(), measure.rearAxleZ));
    EXPECT_NEAR(parked.cy, goal.cy, 0.4) << "drove off onto the deck";
    EXPECT_NEAR(Position().y, height, 0.2);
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
