// A real car driven in the test world and recorded: the recording gives back the poses the car took, the inputs
// it received and its hits, and the clock stands while the attempt is paused.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/UserData.h"
#include "game/replay/AttemptRecorder.h"
#include "game/replay/ReplayStore.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/CarHit.h"
#include "game/world/CollisionCar.h"
#include "tests/game/vehicle/CarWorld.h"
#include "tests/support/TempDirectory.h"

namespace game::replay {
namespace {

// Drives a real car in the test world while an AttemptRecorder on its own object samples it, then
// checks what ReplayStore loads back against a trace the fixture keeps itself. DriveRecorded feeds
// the inputs and files the car's poses in `truth` under the recorder's clock, which is what ties
// the two sides together. The car has to be spawned and the engine waited for before
// StartRecording, because the recorder is handed the car's object. A recording reaches the store
// when Finish is called or when the recorder's object is destroyed.
struct TruePose {
    glm::vec3 position;
    glm::quat rotation;
};

class AttemptRecorderTest : public test::CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        engine::UserData::SetDirectory(temp.Path() / "user");
    }

    // Each call makes a new holder object, so a test can record again after destroying the first.
    // The reference points at a component of that object and must not be used once it is
    // destroyed. Level 7 here is the level the tests load by.
    AttemptRecorder& StartRecording() {
        engine::GameObject* holder = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Recorder");
        AttemptRecorder* recorder = holder->AddComponent<AttemptRecorder>();
        recorder->Begin(7, "Car2", car->GetGameObject(), 5);
        return *recorder;
    }

    // Frames of 1/60 s with `inputs` set before each, the car's pose after each kept under the recorder's clock.
    void DriveRecorded(AttemptRecorder& recorder, double seconds, float gas, float steer, float brake) {
        // The pose is stored before the new inputs are set, so it pairs with the clock as the last
        // frame left it. While paused the clock stands but the car may still roll, and later poses
        // would overwrite the entry under the same key.
        Drive(seconds, [&](Valtro_CarControllerV3& c) {
            if (recorder.Clock() > 0.0f && !paused) truth[Key(recorder.Clock())] = {Position(), c.GetTransform().GetRotation()};
            c.gasInput = gas;
            c.steerInput = steer;
            c.brakeInput = brake;
        });
    }
    // Rounds to the nearest millisecond: a clock of 0.016667 gives 16.667 + 0.5 and so key 17,
    // where plain truncation would give 16.
    static int Key(float clock) { return static_cast<int>(clock * 1000.0f + 0.5f); }

    testsupport::TempDirectory temp;
    std::map<int, TruePose> truth;  // by clock in milliseconds
    // Has to be switched by the test together with SetPaused; the fixture does not ask the
    // recorder.
    bool paused = false;
};

TEST_F(AttemptRecorderTest, ARecordedDriveGivesBackThePosesTheCarTookAndTheInputsItReceived) {
    Spawn("Car2");
    WaitForEngine();
    AttemptRecorder& recorder = StartRecording();
    DriveRecorded(recorder, 2.0, 1.0f, 0.0f, 0.0f);
    DriveRecorded(recorder, 2.0, 1.0f, 0.7f, 0.0f);
    // Raised by hand after 2.0 + 2.0 s of driving, which is why the hit is expected near 4.0
    // below.
    CollisionCar::Hit.Raise(CarHit{Position(), {0.0f, 0.0f, -1.0f}, "cone", nullptr});
    DriveRecorded(recorder, 1.5, 0.0f, -0.4f, 1.0f);
    recorder.Finish(true, 4, 5.5f);

    const engine::Result<AttemptRecording> read = ReplayStore::LoadLast(7);
    ASSERT_TRUE(read.Ok());
    const AttemptRecording& r = read.Get();
    EXPECT_EQ(r.car, "Car2");
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.hitsLeft, 4);
    EXPECT_NEAR(r.Duration(), 5.5f, 0.05f);
    EXPECT_GT(glm::length(r.poses.back().position - r.poses.front().position), 10.0f) << "the car went somewhere";
    // 25 poses a second.
    EXPECT_NEAR(static_cast<float>(r.poses.size()), r.Duration() * 25.0f, 2.0f);

    // 5.5 s at 60 frames a second is about 330 entries; the floor keeps the comparison below from
    // passing on an almost empty trace.
    ASSERT_GT(truth.size(), 250u);
    float worst = 0.0f;
    for (const auto& [millis, pose] : truth) {
        const RecordedPose played = r.PoseAt(static_cast<float>(millis) / 1000.0f);
        worst = std::max(worst, glm::length(played.position - pose.position));
        // A point 2 m ahead turns a rotation error into a distance: the 0.01 m limit allows about
        // 0.005 rad, or 0.3 degrees.
        const glm::vec3 nose(0.0f, 0.0f, 2.0f);
        worst = std::max(worst, glm::length(played.rotation * nose - pose.rotation * nose));
    }
    EXPECT_LT(worst, 0.01f) << "the played-back poses stray from the drive by " << worst << " m";

    // The inputs, stored on change: the gas, the steer and the brake as they were set.
    ASSERT_GE(r.inputs.size(), 3u);
    EXPECT_LT(r.inputs.size(), 20u) << "held inputs are stored once";
    // Finds the input in force at a time: the last change at or before it. For 3.0 that is the
    // change made at about 2.0, with steer 0.7.
    const auto inputAt = [&](float time) {
        RecordedInput last = r.inputs.front();
        for (const RecordedInput& input : r.inputs)
            if (input.time <= time) last = input;
        return last;
    };
    EXPECT_EQ(inputAt(1.0f).gas, 1.0f);
    EXPECT_EQ(inputAt(1.0f).steer, 0.0f);
    EXPECT_EQ(inputAt(3.0f).steer, 0.7f);
    EXPECT_EQ(inputAt(5.0f).brake, 1.0f);
    EXPECT_EQ(inputAt(5.0f).steer, -0.4f);
    EXPECT_GE(inputAt(1.0f).gear, 0);
    // The front wheels turned with the steer.
    EXPECT_GT(r.PoseAt(3.5f).steerAngle, 5.0f);

    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].what, "cone");
    EXPECT_NEAR(r.hits[0].time, 4.0f, 0.05f);
}

TEST_F(AttemptRecorderTest, WhilePausedTheClockStandsAndNothingIsRecorded) {
    Spawn("Car2");
    WaitForEngine();
    AttemptRecorder& recorder = StartRecording();
    DriveRecorded(recorder, 1.0, 1.0f, 0.0f, 0.0f);
    const float before = recorder.Clock();
    const size_t poses = recorder.Recording().poses.size();
    recorder.SetPaused(true);
    paused = true;
    DriveRecorded(recorder, 1.0, 0.0f, 0.0f, 1.0f);
    // The world was stepped for another second, so an exact match shows that no frame was added to
    // the clock.
    EXPECT_EQ(recorder.Clock(), before);
    EXPECT_EQ(recorder.Recording().poses.size(), poses);
    recorder.SetPaused(false);
    paused = false;
    DriveRecorded(recorder, 1.0, 1.0f, 0.0f, 0.0f);
    // Only the second after the pause counts; had the paused one been added, this would be near
    // before + 2.
    EXPECT_NEAR(recorder.Clock(), before + 1.0f, 0.03f);
}

TEST_F(AttemptRecorderTest, AFailedOrAbandonedAttemptIsTheLastButNeverTheBest) {
    Spawn("Car2");
    WaitForEngine();
    {
        // The block keeps this reference from outliving its object, which is destroyed at the end
        // of it.
        AttemptRecorder& recorder = StartRecording();
        DriveRecorded(recorder, 1.0, 1.0f, 0.0f, 0.0f);
        recorder.Finish(false, 0, 1.0f);
        recorder.Finish(true, 5, 1.0f);  // a second finish without a revive changes nothing
        engine::GameObject::Destroy(&recorder.GetGameObject());
        Drive(1.0 / 60.0);
    }
    ASSERT_TRUE(ReplayStore::LoadLast(7).Ok());
    EXPECT_FALSE(ReplayStore::LoadLast(7).Get().completed);
    // Would fail if the second Finish, a completed run with 5 hits left, had taken effect.
    EXPECT_FALSE(ReplayStore::LoadBest(7).Ok());

    // Left while driving (the scene closes): kept as the last attempt, unfinished.
    AttemptRecorder& recorder = StartRecording();
    DriveRecorded(recorder, 2.0, 1.0f, 0.0f, 0.0f);
    // Finish is not called here, so the save has to come from the destruction itself. The 2 s
    // duration tells this recording from the earlier 1 s one.
    engine::GameObject::Destroy(&recorder.GetGameObject());
    Drive(1.0 / 60.0);
    const engine::Result<AttemptRecording> last = ReplayStore::LoadLast(7);
    ASSERT_TRUE(last.Ok());
    EXPECT_FALSE(last.Get().completed);
    EXPECT_NEAR(last.Get().Duration(), 2.0f, 0.05f);
    EXPECT_FALSE(ReplayStore::LoadBest(7).Ok());
}

TEST_F(AttemptRecorderTest, ARevivedAttemptGoesOnAndCanStillBeTheBest) {
    Spawn("Car2");
    WaitForEngine();
    AttemptRecorder& recorder = StartRecording();
    DriveRecorded(recorder, 1.0, 1.0f, 0.0f, 0.0f);
    recorder.Finish(false, 0, 1.0f);
    EXPECT_FALSE(recorder.IsRecording());
    // Carries on the same recording: the best run lasts about 2 s, not 1, and Finish takes effect
    // again.
    recorder.Resume();
    DriveRecorded(recorder, 1.0, 1.0f, 0.0f, 0.0f);
    recorder.Finish(true, 5, 2.0f);
    const engine::Result<AttemptRecording> best = ReplayStore::LoadBest(7);
    ASSERT_TRUE(best.Ok());
    EXPECT_NEAR(best.Get().Duration(), 2.0f, 0.05f);
}

}  // namespace
}  // namespace game::replay
