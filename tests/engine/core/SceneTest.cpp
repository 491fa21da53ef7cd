// Scene loads, objects that survive them, single instances and lookups.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"

namespace engine {
namespace {

// Drives scene loading through a whole Engine: registered builders fill the scenes, loads are
// asked for by name or build index, and frames are run until the change takes effect. SetUp gives
// the builders' Marker objects distinct ids, so a test can tell which scene it is looking at. Two
// of the builders also create a Controller, which lets one instance be followed across loads in
// the persistent scene. An asynchronous load needs a frame run after the request before its result
// can be checked.
class Marker : public Component {
public:
    int id = 0;
};

// A single instance as the game's controllers use it: the first wins, a second destroys its object.
class Controller : public Component, public SingleInstance<Controller> {
public:
    void Awake() override {
        // The return matters as much as the destroy: without it a refused copy would go on to
        // DontDestroyOnLoad and be marked to outlive its scene.
        if (!ClaimInstance(this)) {
            GameObject::Destroy(&GetGameObject());
            return;
        }
        GameObject::DontDestroyOnLoad(&GetGameObject());
    }
    // Runs for a refused copy too, so the release must leave another object's claim alone; the
    // single-instance test relies on that when it still finds the first Controller.
    void OnDestroy() override { ReleaseInstance(this); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager& scenes = engine.GetSceneManager();
        scenes.Register("SplashScene", 0, [](Scene& scene) {
            scene.CreateGameObject("GameController")->AddComponent<Controller>();
            scene.CreateGameObject("SplashOnly")->AddComponent<Marker>()->id = 0;
        });
        scenes.Register("GarageScene", 1, [](Scene& scene) { scene.CreateGameObject("Garage")->AddComponent<Marker>()->id = 1; });
        scenes.Register("MainScene", 2, [](Scene& scene) {
            scene.CreateGameObject("GameController")->AddComponent<Controller>();  // a second copy
            scene.CreateGameObject("Level")->AddComponent<Marker>()->id = 2;
        });
        // Builds the scene at once, so a test body starts with SplashScene active and no frame
        // run.
        scenes.LoadSceneNow("SplashScene");
    }
    // Looked up afresh on each call because a load replaces the scene; do not hold the reference
    // across a frame that may load.
    Scene& Active() { return *engine.GetSceneManager().GetActiveScene(); }
    Engine engine;
};

TEST_F(SceneTest, AsyncLoadReplacesTheSceneAtTheStartOfALaterFrame) {
    // A Ref turns false when its object is destroyed, so it can still be tested after the load,
    // where a raw pointer would dangle.
    Ref<Marker> splash = Active().FindObjectOfType<Marker>();
    auto operation = engine.GetSceneManager().LoadSceneAsync("GarageScene");
    ASSERT_TRUE(operation);
    EXPECT_EQ(Active().GetName(), "SplashScene") << "nothing changes until the next frame";
    EXPECT_FALSE(operation->isDone);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(Active().GetName(), "GarageScene");
    EXPECT_EQ(Active().GetBuildIndex(), 1);
    EXPECT_FALSE(splash) << "the old scene's objects are gone";
    EXPECT_EQ(Active().FindObjectOfType<Marker>()->id, 1);
}

TEST_F(SceneTest, ASingleInstanceSurvivesSceneChangesAndASecondCopyDestroysItself) {
    Controller* first = Controller::Instance();
    ASSERT_NE(first, nullptr);
    // Build index 2 is MainScene, whose builder creates another Controller while the first is
    // still alive.
    engine.GetSceneManager().LoadSceneAsync(2);
    engine.RunFrames(2);
    EXPECT_EQ(Controller::Instance(), first);
    EXPECT_EQ(engine.GetSceneManager().GetPersistentScene().FindObjectsOfType<Controller>().size(), 1u);
    EXPECT_EQ(Active().FindObjectsOfType<Controller>().size(), 0u) << "the copy in MainScene destroyed itself";

    // The reload runs MainScene's builder again, so yet another copy has to lose the claim to the
    // first.
    engine.GetSceneManager().ReloadActiveScene();
    engine.RunFrames(2);
    EXPECT_EQ(Active().GetName(), "MainScene");
    EXPECT_EQ(Controller::Instance(), first);

    // The frame that follows carries out the destroy; after it, `first` dangles and only the
    // static may be asked.
    GameObject::Destroy(&first->GetGameObject());
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Controller::Instance(), nullptr) << "the static is cleared on destroy";
}

TEST_F(SceneTest, LookupsWalkTheHierarchy) {
    GameObject* root = Active().CreateGameObject("IngameCanvas");
    GameObject* controls = Active().CreateGameObject("Controls", &root->GetTransform());
    GameObject* gas = Active().CreateGameObject("Gas", &controls->GetTransform());
    gas->AddComponent<Marker>()->id = 7;
    root->AddComponent<Marker>()->id = 5;
    EXPECT_EQ(Active().Find("IngameCanvas/Controls/Gas"), gas);
    EXPECT_EQ(Active().Find("IngameCanvas/Nope"), nullptr);
    // The search starts at the object itself: Gas finds its own 7 before root's 5, while Controls
    // has no Marker and climbs to 5.
    EXPECT_EQ(gas->GetComponentInParent<Marker>()->id, 7);
    EXPECT_EQ(controls->GetComponentInParent<Marker>()->id, 5);
    EXPECT_EQ(controls->GetComponentInChildren<Marker>()->id, 7);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // Switching off Controls hides Gas below it as well, though Gas itself was not touched, so
    // only root's own Marker is left.
    controls->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u) << "inactive children are skipped unless asked";
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(SceneTest, UnknownScenesLogAndLoadNothing) {
    LogCapture log;
    EXPECT_EQ(engine.GetSceneManager().LoadSceneAsync("NoScene"), nullptr);
    EXPECT_EQ(engine.GetSceneManager().LoadSceneAsync(42), nullptr);
    EXPECT_TRUE(log.Contains("scene 'NoScene' is not registered"));
    // A refused request must leave nothing queued, which only shows once a frame has had the
    // chance to load it.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Active().GetName(), "SplashScene");
}

}  // namespace
}  // namespace engine
