// Timed routines and delayed calls by name, on fixed frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Each step adds a line to `events`, mostly stamped with the frame number, so the tests can check
// when a step ran as well as that it ran.
class Blinker : public Component {
public:
    std::vector<std::string> events;
    Blinker() {
        // Named routines take a float, so the gear is cast back to int here. Names are registered
        // in the constructor, so they are known before anyone can start a routine or delay a call
        // by name.
        RegisterRoutine("ChangingGear", [this](float gear) { return ChangingGear(static_cast<int>(gear)); });
        RegisterInvokable("ChangeOrg", [this] { events.push_back("ChangeOrg@" + Stamp()); });
    }
    std::string Stamp() const { return std::to_string(Time::FrameCount()); }

    Routine Scaled() {
        events.push_back("scaled-start@" + Stamp());
        co_await WaitForSeconds(0.5);
        events.push_back("scaled-end@" + Stamp());
    }
    Routine Real() {
        co_await WaitForSecondsRealtime(0.5);
        events.push_back("real-end@" + Stamp());
    }
    // The two waits end in the same frame: started in frame 1, it resumes in frame 2 and again at
    // the end of frame 2.
    Routine Frames() {
        co_await WaitForNextFrame();
        events.push_back("next@" + Stamp());
        co_await WaitForEndOfFrame();
        events.push_back("eof@" + Stamp());
    }
    Routine ChangingGear(int gear) {
        events.push_back("gear " + std::to_string(gear));
        co_await WaitForSeconds(0.1);
        events.push_back("gear done " + std::to_string(gear));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
        engine.GetSceneManager().LoadSceneNow("Test");
        object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Car");
        blinker = object->AddComponent<Blinker>();
    }
    // Matches the whole string, stamp included, so a step that ran in the wrong frame counts as
    // missing.
    bool Has(const std::string& event) const {
        return std::find(blinker->events.begin(), blinker->events.end(), event) != blinker->events.end();
    }
    Engine engine;
    GameObject* object = nullptr;
    Blinker* blinker = nullptr;
};

TEST_F(RoutineTest, WaitsResumeAtTheRightFrame) {
    engine.Frame(0.1f);  // frame 1, t = 0.1
    blinker->StartRoutine(blinker->Scaled());
    blinker->StartRoutine(blinker->Real());
    blinker->StartRoutine(blinker->Frames());
    EXPECT_TRUE(Has("scaled-start@1")) << "a routine runs at once up to its first wait";
    // The wait starts at t = 0.1 and lasts 0.5, so it is due at 0.6. With a time scale of 1 the
    // scaled and real-time waits fall due together.
    engine.RunFrames(5, 0.1f);  // frames 2..6: t = 0.6 at frame 6
    EXPECT_TRUE(Has("next@2"));
    EXPECT_TRUE(Has("eof@2"));
    EXPECT_TRUE(Has("scaled-end@6"));
    EXPECT_TRUE(Has("real-end@6"));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
    engine.Frame(0.1f);
    blinker->StartRoutine(blinker->Scaled());
    blinker->StartRoutine(blinker->Real());
    // Scaled time now stands still at 0.1 while real time goes on, which separates the two waits
    // started above.
    engine.GetTime().timeScale = 0.0f;
    engine.RunFrames(10, 0.1f);
    EXPECT_TRUE(Has("real-end@6"));
    // Looks for the prefix alone, so that an end in any frame at all would fail the check.
    EXPECT_FALSE(std::any_of(blinker->events.begin(), blinker->events.end(),
                             [](const std::string& e) { return e.rfind("scaled-end", 0) == 0; }));
    engine.GetTime().timeScale = 1.0f;
    // The frozen stretch took frames 2 to 11 and used up none of the wait. The full 0.5 seconds
    // still has to pass, in frames 12 to 16.
    engine.RunFrames(5, 0.1f);
    EXPECT_TRUE(Has("scaled-end@16"));
}

TEST_F(RoutineTest, NamedRoutinesRunSideBySideAndStopWithTheComponent) {
    engine.Frame(0.1f);
    // Starting the same name twice must give two independent runs, not a restart of the first.
    blinker->StartRoutine("ChangingGear", -1);
    blinker->StartRoutine("ChangingGear", 1);
    engine.RunFrames(2, 0.1f);
    EXPECT_TRUE(Has("gear done -1"));
    EXPECT_TRUE(Has("gear done 1"));

    blinker->StartRoutine("ChangingGear", 2);
    // The routine has already run up to its 0.1 second wait. Three more frames pass 0.3 seconds,
    // so it would have finished if disabling had not stopped it.
    blinker->SetEnabled(false);
    engine.RunFrames(3, 0.1f);
    EXPECT_FALSE(Has("gear done 2")) << "disabling stops routines";

    LogCapture log;
    blinker->SetEnabled(true);
    blinker->StartRoutine("NoSuchRoutine", 0);
    EXPECT_TRUE(log.Contains("no routine 'NoSuchRoutine'"));
}

TEST_F(RoutineTest, DestroyedOwnerStopsItsRoutines) {
    engine.Frame(0.1f);
    blinker->StartRoutine(blinker->Scaled());
    GameObject::Destroy(object);
    engine.RunFrames(10, 0.1f);
    // Asks the engine, not the component, because the blinker is removed with its object during
    // those frames and can no longer be read.
    EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0);
}

TEST_F(RoutineTest, DelayedCallsFireOnceAfterTheirDelayAndCanBeCancelled) {
    engine.Frame(0.05f);  // frame 1, t = 0.05
    blinker->Invoke("ChangeOrg", 0.15f);
    EXPECT_TRUE(blinker->IsInvoking("ChangeOrg"));
    engine.RunFrames(5, 0.05f);  // t = 0.30 at frame 6; due at 0.20 (frame 4)
    // Comparing the whole list proves that the call fired in frame 4 and did not repeat in frames
    // 5 and 6.
    EXPECT_EQ(blinker->events, (std::vector<std::string>{"ChangeOrg@4"}));
    EXPECT_FALSE(blinker->IsInvoking("ChangeOrg"));

    // Made at t = 0.30, this call would be due at 0.45, in frame 9. The five frames below run to
    // frame 11, so without the cancel there would be a second event.
    blinker->Invoke("ChangeOrg", 0.15f);
    blinker->CancelInvoke("ChangeOrg");
    engine.RunFrames(5, 0.05f);
    EXPECT_EQ(blinker->events.size(), 1u);

    LogCapture log;
    // An unknown name is reported when the call is requested, not when the delay runs out, and
    // leaves nothing pending.
    blinker->Invoke("Missing", 0.1f);
    EXPECT_TRUE(log.Contains("no operation 'Missing'"));
    EXPECT_FALSE(blinker->IsInvoking("Missing"));
}

}  // namespace
}  // namespace engine
