// The order of component moments within and across frames, activation, destruction and weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Runs an Engine frame by frame and compares the order in which it calls components, scene systems
// and the render hook. Recorder and PhaseProbe append to this one shared journal, so calls from
// different objects end up in a single sequence. The fixture empties it and loads a scene without
// objects before a test, and some tests clear it again to drop entries from their own set-up.
// Entries are plain text, so a changed label or wording has to change in the expectations too.
std::vector<std::string> journal;

// Labels tell recorders apart. On an active object AddComponent has already run Awake and OnEnable
// by the time a test sets the label, so those two are journaled under the default "r".
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class PhaseProbe : public SceneSystem {
public:
    void Step(float) override { journal.push_back("physics.Step"); }
    void DispatchEvents() override { journal.push_back("physics.Events"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // The builder does nothing, so only what the test itself adds writes to the journal.
        engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Test"));
        scene = engine.GetSceneManager().GetActiveScene();
    }
    Engine engine;
    Scene* scene = nullptr;
};

TEST_F(LifecycleTest, FrameRunsStepsInTheDocumentedOrder) {
    scene->GetOrAddSystem<PhaseProbe>();
    GameObject* object = scene->CreateGameObject("A");
    object->AddComponent<Recorder>();
    engine.SetRenderHook([] { journal.push_back("render"); });
    // With the fixed step equal to the frame time, one physics step falls in each of the two
    // frames.
    engine.GetTime().fixedDeltaTime = 1.0f / 60.0f;
    engine.Frame(1.0f / 60.0f);
    engine.Frame(1.0f / 60.0f);
    const std::vector<std::string> expected = {
        // Creation, outside any frame.
        "r.Awake", "r.OnEnable",
        // Frame 1: the component has not started, so the fixed step skips it; then Start, Update, LateUpdate.
        "physics.Step", "physics.Events", "r.Start", "r.Update", "r.LateUpdate", "render",
        // Frame 2: FixedUpdate precedes the physics step, contacts follow it.
        "r.FixedUpdate", "physics.Step", "physics.Events", "r.Update", "r.LateUpdate", "render"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, FixedStepsCatchUpWithABound) {
    GameObject* object = scene->CreateGameObject("A");
    object->AddComponent<Recorder>();
    // Fixed steps skip a component that has not started; a zero-length frame starts it without
    // adding time to carry over.
    engine.Frame(0.0f);  // Start
    journal.clear();
    struct Case {
        float frame;
        float timeScale;
        int steps;
    };
    // 0.02 s steps: a 0.05 s frame gives 2 (0.01 carried), the next 0.05 gives 3; a stall is bounded by 1/3 s
    // of time and 8 steps; time scale 0 stops them.
    const Case cases[] = {{0.05f, 1.0f, 2}, {0.05f, 1.0f, 3}, {5.0f, 1.0f, 8}, {0.1f, 0.0f, 0}, {0.04f, 0.5f, 1}};
    // The cases share the carried time, so their order matters: the first leaves 0.01 s, and 0.06
    // s then makes 3 steps. The stall's surplus must be dropped, or the last case, 0.04 * 0.5 =
    // 0.02 s, would give more than 1 step.
    for (const Case& c : cases) {
        journal.clear();
        engine.GetTime().timeScale = c.timeScale;
        engine.Frame(c.frame);
        const auto steps = std::count(journal.begin(), journal.end(), "r.FixedUpdate");
        EXPECT_EQ(steps, c.steps) << "frame " << c.frame << " scale " << c.timeScale;
    }
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    GameObject* parent = scene->CreateGameObject("Parent");
    parent->SetActive(false);
    // The child is active itself and only its parent holds it back, so its label is set before
    // Awake runs.
    GameObject* child = scene->CreateGameObject("Child", &parent->GetTransform());
    child->AddComponent<Recorder>()->label = "c";
    EXPECT_TRUE(journal.empty()) << "an inactive hierarchy wakes nothing";
    EXPECT_FALSE(child->IsActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";

    journal.clear();
    Recorder* recorder = child->GetComponent<Recorder>();
    // No frame has run yet, so Start is still pending here and is withheld along with Update.
    recorder->SetEnabled(false);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"})) << "a disabled component neither starts nor updates";
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesEmpty) {
    GameObject* parent = scene->CreateGameObject("Parent");
    parent->AddComponent<Recorder>()->label = "p";
    GameObject* child = scene->CreateGameObject("Child", &parent->GetTransform());
    child->AddComponent<Recorder>()->label = "c";
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
    engine.Frame(1.0f / 60.0f);
    journal.clear();

    class Killer : public Component {
    public:
        GameObject* target = nullptr;
        void Update() override {
            // Destroy only marks the target, so the pointer can still be read on the next line.
            GameObject::Destroy(target);
            journal.push_back(std::string("still there: ") + (target->IsBeingDestroyed() ? "yes" : "no"));
        }
    };
    GameObject* killerObject = scene->CreateGameObject("Killer");
    killerObject->AddComponent<Killer>()->target = parent;
    engine.Frame(1.0f / 60.0f);  // Killer starts; destroys in its first Update
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(scene->Find("Parent"), nullptr);
    // The object lives on until the end of the frame (no more callbacks), then hears OnDisable and OnDestroy.
    const std::vector<std::string> tail(journal.end() - 5, journal.end());
    // OnDisable reaches parent and child before the first OnDestroy, parent first in both rounds.
    // Only the tail is compared, as other callbacks of the same frame may be journaled ahead of
    // it.
    EXPECT_EQ(tail, (std::vector<std::string>{"still there: yes", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    class Thrower : public Component {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    scene->CreateGameObject("Bad")->AddComponent<Thrower>();
    scene->CreateGameObject("Good")->AddComponent<Recorder>();
    LogCapture log;
    engine.Frame(1.0f / 60.0f);
    // The message names the callback, the component type, the object and the exception's text; the
    // check after it shows that the failure did not stop the other object's Update.
    EXPECT_TRUE(log.Contains("Update of Thrower on 'Bad' failed: boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.Update"), journal.end());
}

TEST_F(LifecycleTest, ComponentsAddedDuringAPassRunFromTheNextPass) {
    class Spawner : public Component {
    public:
        int spawned = 0;
        void Update() override {
            // The counter limits this to the first Update; spawning again in the second frame
            // would add another recorder with the same label.
            if (spawned++ == 0) GetScene().CreateGameObject("Spawned")->AddComponent<Recorder>()->label = "s";
        }
    };
    scene->CreateGameObject("Spawner")->AddComponent<Spawner>();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.LateUpdate"), 0) << "not started yet";
    // The second frame starts the spawned component and then updates it, once each.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Update"), 1);
}

}  // namespace
}  // namespace engine
