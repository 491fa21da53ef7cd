// Misuses that the engine's comments forbid are caught: one assertion, then a refusal or a safe value, never
// undefined behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Calls `action` from the moment it is given; the scene load tests hang LoadSceneNow on each moment in turn.
class Hook : public Component {
public:
    // Either callback may stay empty, so Update and OnDestroy test it first: calling an empty
    // std::function throws std::bad_function_call.
    std::function<void()> onUpdate, onDestroy;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

// Its object is created after the one holding Hook, so its count shows whether a walk went on past
// a Hook that interrupted it.
class Survivor : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// One moment at which LoadSceneNow is forbidden. `arrange` only sets the trap; the load itself
// runs later, inside the next Frame call.
struct NestedLoad {
    const char* from;
    // Arranges for `load` to run from inside the engine's own walk (a frame, a scene build, a scene teardown).
    std::function<void(SceneManager&, Hook&, std::function<void()> load)> arrange;
};

// The Update row needs nothing but the hook. The other two also request "Middle", because closing
// a scene and building one only happen inside a frame when a scene change is waiting.
const NestedLoad kNestedLoads[] = {
    {"Update", [](SceneManager&, Hook& hook, std::function<void()> load) { hook.onUpdate = std::move(load); }},
    {"OnDestroy while the scene closes",
     [](SceneManager& scenes, Hook& hook, std::function<void()> load) {
         // Fires when "First" is torn down to make room for "Middle", so the nested load arrives
         // with one scene closing and the next not yet built.
         hook.onDestroy = std::move(load);
         (void)scenes.LoadSceneAsync("Middle");
     }},
    {"the builder of the scene being loaded",
     [](SceneManager& scenes, Hook&, std::function<void()> load) {
         // Registers "Middle" a second time, under the same index 2, so that this builder runs
         // instead of the plain one the test registered. `load` is captured by value because
         // `arrange` has returned long before the builder runs.
         scenes.Register("Middle", 2, [load](Scene& scene) {
             scene.CreateGameObject("Middle");
             load();
         });
         (void)scenes.LoadSceneAsync("Middle");
     }},
};

// Each row takes two frames: the first springs the nested load and must only assert and queue it,
// the second carries it out.
TEST(MisuseTest, LoadSceneNowFromInsideTheEnginesWalkIsAssertedAndDeferredToTheNextFrame) {
    for (const NestedLoad& nested : kNestedLoads) {
        SCOPED_TRACE(std::string("LoadSceneNow from ") + nested.from);
        // A new engine per row keeps one row's registrations, hooks and pending loads out of the
        // next.
        Engine engine;
        SceneManager& scenes = engine.GetSceneManager();
        scenes.Register("First", 0, [](Scene& scene) {
            scene.CreateGameObject("Hook")->AddComponent<Hook>();
            scene.CreateGameObject("Survivor")->AddComponent<Survivor>();
        });
        scenes.Register("Middle", 2, [](Scene& scene) { scene.CreateGameObject("Middle"); });
        scenes.Register("Second", 1, [](Scene& scene) { scene.CreateGameObject("Second"); });
        ASSERT_TRUE(scenes.LoadSceneNow("First"));
        Scene& first = *scenes.GetActiveScene();
        // A plain reference is enough here: it is used only by `arrange`, before any frame can
        // tear "First" down.
        Hook& hook = *first.FindObjectOfType<Hook>();
        bool loadRan = false;
        nested.arrange(scenes, hook, [&] {
            // Limits the nested load to one request however often the hook is called, so the
            // single assertion counted below belongs to a single misuse.
            if (loadRan) return;
            loadRan = true;
            EXPECT_TRUE(scenes.LoadSceneNow("Second")) << "a known scene is accepted, for later";
        });

        // Opened after the permitted load of "First" and kept over both frames, so the last count
        // also shows that carrying out the deferred load asserts nothing more.
        AssertCapture capture;
        engine.Frame(1.0f / 60.0f);
        EXPECT_TRUE(loadRan);
        EXPECT_EQ(capture.Count(), 1) << capture.Text();
        EXPECT_TRUE(capture.Contains("LoadSceneNow")) << capture.Text();
        // In the rows that requested "Middle", that request is used up by this frame; what still
        // waits is "Second", as the name check after the next frame confirms.
        EXPECT_TRUE(scenes.HasPendingLoad()) << "the load waits for the next frame";
        engine.Frame(1.0f / 60.0f);
        ASSERT_NE(scenes.GetActiveScene(), nullptr);
        EXPECT_EQ(scenes.GetActiveScene()->GetName(), "Second");
        EXPECT_EQ(capture.Count(), 1);
    }
}

TEST(MisuseTest, LoadSceneNowFromUpdateLeavesTheSceneBeingWalkedIntact) {
    Engine engine;
    SceneManager& scenes = engine.GetSceneManager();
    scenes.Register("First", 0, [](Scene& scene) {
        scene.CreateGameObject("Hook")->AddComponent<Hook>();
        scene.CreateGameObject("Survivor")->AddComponent<Survivor>();
    });
    scenes.Register("Second", 1, [](Scene&) {});
    ASSERT_TRUE(scenes.LoadSceneNow("First"));
    // A weak handle rather than a pointer, because the test must ask about the survivor after its
    // scene has been removed.
    Ref<Survivor> survivor = scenes.GetActiveScene()->FindObjectOfType<Survivor>();
    // Brings the survivor to one update before the hook is armed. The armed frame must bring it to
    // 2; a walk cut short at the hook would leave it at 1.
    engine.Frame(1.0f / 60.0f);
    scenes.GetActiveScene()->FindObjectOfType<Hook>()->onUpdate = [&] { (void)scenes.LoadSceneNow("Second"); };
    AssertCapture capture;
    engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(survivor) << "the scene of the frame lives to the frame's end";
    EXPECT_EQ(survivor->updates, 2) << "the rest of the walk still ran";
    // The deferred load happens in this frame. "Second" has an empty builder, and the survivor
    // goes with its old scene.
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(survivor);
    EXPECT_EQ(capture.Count(), 1);
}

// Every reading is widened to double, so one table and one comparison cover the fractional values
// and the whole-number frame count alike.
struct TimeRead {
    const char* name;
    std::function<double()> read;
    double safe;  // what a time read answers with no engine: a fresh engine's value
};

// The fixed step is compared with a default TimeState instead of a literal, so changing that
// default does not break the row.
const TimeRead kTimeReads[] = {
    {"DeltaTime", [] { return Time::DeltaTime(); }, 0.0},
    {"UnscaledDeltaTime", [] { return Time::UnscaledDeltaTime(); }, 0.0},
    {"FixedDeltaTime", [] { return Time::FixedDeltaTime(); }, static_cast<double>(TimeState{}.fixedDeltaTime)},
    {"TimeScale", [] { return Time::TimeScale(); }, 1.0},
    {"CurrentTime", [] { return Time::CurrentTime(); }, 0.0},
    {"UnscaledTime", [] { return Time::UnscaledTime(); }, 0.0},
    {"FrameCount", [] { return static_cast<double>(Time::FrameCount()); }, 0.0},
};

TEST(MisuseTest, TimeWithoutARunningEngineIsAssertedAndReadsAsAFreshEngine) {
    // Precondition: an engine still alive here would answer the reads properly and no assertion
    // would come.
    ASSERT_EQ(Engine::Current(), nullptr);
    for (const TimeRead& read : kTimeReads) {
        SCOPED_TRACE(read.name);
        // One capture per reading, so that each must raise exactly one assertion of its own and a
        // silent one cannot hide behind a noisy one.
        AssertCapture capture;
        EXPECT_DOUBLE_EQ(read.read(), read.safe);
        EXPECT_EQ(capture.Count(), 1);
        EXPECT_TRUE(capture.Contains("running engine")) << capture.Text();
    }
    AssertCapture capture;
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.1f);
    EXPECT_EQ(capture.Count(), 2) << "setters are refused";
    // Constructing an engine makes it the current one, so the static reads below reach it. They
    // must show defaults, not 0.5 and 0.1, and leave the count at 2.
    Engine engine;
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "a refused setter changed nothing";
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), TimeState{}.fixedDeltaTime);
    EXPECT_EQ(capture.Count(), 2);
}

TEST(MisuseTest, SceneCallsWithoutARunningEngineAreRefused) {
    ASSERT_EQ(Engine::Current(), nullptr);
    AssertCapture capture;
    // Get returns a reference and so must hand back some manager even with no engine; it asserts
    // once, and the manager it gives has no active scene.
    SceneManager& detached = SceneManager::Get();
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_EQ(detached.GetActiveScene(), nullptr) << "a scene manager of no engine";

    // A scene can be built and filled without an engine. The count goes from 1 to 2 over these
    // lines, and DontDestroyOnLoad accounts for that one step.
    Scene loose("Loose", 5);
    GameObject* object = loose.CreateGameObject("Object");
    GameObject::DontDestroyOnLoad(object);
    EXPECT_EQ(&object->GetScene(), &loose) << "no engine, so no scene survives loads";
    EXPECT_EQ(capture.Count(), 2);
}

TEST(MisuseTest, AFrameOfAnEngineThatIsNotTheRunningOneIsRefused) {
    Engine outer;
    outer.GetSceneManager().Register("Outer", 0, [](Scene& scene) { scene.CreateGameObject("Survivor")->AddComponent<Survivor>(); });
    ASSERT_TRUE(outer.GetSceneManager().LoadSceneNow("Outer"));
    Ref<Survivor> survivor = outer.GetSceneManager().GetActiveScene()->FindObjectOfType<Survivor>();
    // The newest engine becomes the current one while `outer` is still alive, which makes the
    // outer frame below the misuse.
    Engine inner;
    AssertCapture capture;
    outer.Frame(1.0f / 60.0f);
    EXPECT_EQ(capture.Count(), 1);
    // Loading a scene does not advance the frame count, so 0 here means the refused call stopped
    // before it touched time or components.
    EXPECT_EQ(outer.GetTime().frameCount, 0) << "the frame did not run";
    EXPECT_EQ(survivor->updates, 0);
}

TEST(MisuseTest, AFrameFromInsideAFrameIsRefused) {
    Engine engine;
    engine.GetSceneManager().Register("Test", 0, [](Scene& scene) { scene.CreateGameObject("Hook")->AddComponent<Hook>(); });
    ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Test"));
    // If the nested call were let through, it would run this Update again and recurse without end.
    // Two outer frames therefore give two assertions and a frame count of 2.
    engine.GetSceneManager().GetActiveScene()->FindObjectOfType<Hook>()->onUpdate = [&] { engine.Frame(1.0f / 60.0f); };
    AssertCapture capture;
    engine.RunFrames(2);
    EXPECT_EQ(capture.Count(), 2) << "once per outer frame";
    EXPECT_EQ(engine.GetTime().frameCount, 2);
}

}  // namespace
}  // namespace engine
