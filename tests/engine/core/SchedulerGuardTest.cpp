// Every scheduler runs game code through one guard: whatever a routine, delayed call, main-thread task or ticker
// throws (an exception or anything else) becomes one error line naming it, and the frame goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using Throw = std::function<void()>;

// Puts a throwing callback, `explode`, behind the engine's ways of running work later, then checks
// the log and that frames still reach their end. The main test crosses the table of schedulers
// with the table of thrown values and builds a fresh engine for each pair. The fixture tests cover
// two harder cases: a routine that starts many others before it throws, and one that destroys its
// own owner. `explode` must be set before the scheduled work comes due, because the routines and
// calls invoke it unchecked.
class Bomb : public Component {
public:
    Throw explode;
    int lateUpdates = 0;
    Bomb() {
        // StartRoutine and Invoke find the work by these names, and the failure lines expected
        // below quote them.
        RegisterRoutine("Fuse", [this](float) { return Fuse(); });
        RegisterRoutine("LateFuse", [this](float) { return LateFuse(); });
        RegisterInvokable("Explode", [this] { explode(); });
    }
    // Late update comes after the ordinary work of a frame, so this count shows that a throw did
    // not cut the frame short.
    void LateUpdate() override { ++lateUpdates; }

    Routine Fuse() {
        // Suspending first means the throw comes when the scheduler resumes the routine, not
        // inside the StartRoutine call.
        co_await WaitForNextFrame();
        explode();
    }
    Routine LateFuse() {
        co_await WaitForEndOfFrame();
        explode();
    }
    // Starts enough routines to move the scheduler's list, then throws: the failure must not read the old list.
    Routine Swarm(int count) {
        co_await WaitForNextFrame();
        // These starts happen while the scheduler is itself resuming this routine, so its list
        // grows under the entry being run.
        for (int i = 0; i < count; ++i) StartRoutine(Idle());
        explode();
    }
    // The wait is far longer than the few frames a test runs, so these routines are still active
    // when they are counted.
    Routine Idle() { co_await WaitForSeconds(100.0); }
};

// One row per way of scheduling. The engine and bomb are passed in, not captured, because the rows
// are shared by engines built later.
struct GuardedScheduler {
    const char* name;
    std::function<void(Engine&, Bomb&)> schedule;
    const char* logged;  // the start of the failure line
};

// Routines and delayed calls have an owner, so their lines name the work, the component type and
// the object; a posted task and a ticker are bare functions and get a fixed start.
const GuardedScheduler kSchedulers[] = {
    {"routine", [](Engine&, Bomb& bomb) { bomb.StartRoutine("Fuse", 0); }, "routine 'Fuse' of Bomb on 'Bomb' failed: "},
    {"end-of-frame routine", [](Engine&, Bomb& bomb) { bomb.StartRoutine("LateFuse", 0); },
     "routine 'LateFuse' of Bomb on 'Bomb' failed: "},
    {"delayed call", [](Engine&, Bomb& bomb) { bomb.Invoke("Explode", 0.0f); },
     "delayed call 'Explode' of Bomb on 'Bomb' failed: "},
    {"main-thread task", [](Engine& engine, Bomb& bomb) { engine.GetMainThreadQueue().Post([&bomb] { bomb.explode(); }); },
     "main-thread task failed: "},
    {"ticker", [](Engine& engine, Bomb& bomb) { engine.AddTicker([&bomb](const TimeState&) { bomb.explode(); }); },
     "ticker failed: "},
};

struct Thrown {
    const char* name;
    Throw raise;
    const char* reason;
};

// An int carries no message, so its reason is the fixed text, while the exception's own text is
// passed through.
const Thrown kThrows[] = {
    {"an exception", [] { throw std::runtime_error("boom"); }, "boom"},
    {"an int", [] { throw 42; }, "unknown exception"},
};

class SchedulerGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Test"));
        bomb = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Bomb")->AddComponent<Bomb>();
    }
    Engine engine;
    Bomb* bomb = nullptr;
};

TEST(SchedulerGuard, WhateverScheduledWorkThrowsIsOneLogLineAndTheFrameGoesOn) {
    for (const GuardedScheduler& scheduler : kSchedulers) {
        for (const Thrown& thrown : kThrows) {
            SCOPED_TRACE(std::string(scheduler.name) + " throwing " + thrown.name);
            // A new engine for each pair keeps a ticker or a leftover routine of one case out of
            // the next.
            Engine engine;
            engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
            ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Test"));
            Bomb* bomb = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Bomb")->AddComponent<Bomb>();
            bool armed = true;  // a ticker runs every frame: only its first call throws
            bomb->explode = [&] {
                // The exchange disarms before raising, so the flag is already false when the throw
                // leaves this lambda.
                if (std::exchange(armed, false)) thrown.raise();
            };
            // This frame runs before anything is scheduled and accounts for the first of the four
            // late updates; the three below make up the rest.
            engine.Frame(1.0f / 60.0f);
            scheduler.schedule(engine, *bomb);
            LogCapture log;
            EXPECT_NO_THROW(engine.RunFrames(3));
            EXPECT_FALSE(armed) << "the work ran";
            EXPECT_EQ(log.Count("failed"), 1) << log.Text();
            EXPECT_TRUE(log.Contains(std::string(scheduler.logged) + thrown.reason)) << log.Text();
            EXPECT_EQ(bomb->lateUpdates, 4) << "every frame ran to its end";
        }
    }
}

TEST_F(SchedulerGuardTest, ARoutineThatStartsRoutinesAndThenThrowsIsReportedByItsOwnName) {
    bomb->explode = [] { throw std::runtime_error("swarm broke"); };
    engine.Frame(1.0f / 60.0f);
    // Not by name: an unnamed routine's line still names its owner.
    bomb->StartRoutine(bomb->Swarm(64));
    LogCapture log;
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(log.Count("failed"), 1) << log.Text();
    EXPECT_TRUE(log.Contains("routine '' of Bomb on 'Bomb' failed: swarm broke")) << log.Text();
    // Only the 64 idle routines count: the one that failed has been removed, otherwise this would
    // be 65.
    EXPECT_EQ(engine.GetRoutines().ActiveCount(), 64) << "the routines it started live on";
}

TEST_F(SchedulerGuardTest, ARoutineWhoseOwnerIsDestroyedByTheRoutineItselfFailsWithItsNames) {
    // The owner is already marked for destruction when the throw arrives, yet the line must still
    // print its type and object name.
    bomb->explode = [this] {
        GameObject::Destroy(&bomb->GetGameObject());
        throw 42;
    };
    engine.Frame(1.0f / 60.0f);
    bomb->StartRoutine("Fuse", 0);
    LogCapture log;
    // Fuse waits a frame before it explodes; the two frames cover the throw and the removal of the
    // owner.
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains("routine 'Fuse' of Bomb on 'Bomb' failed: unknown exception")) << log.Text();
    EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
