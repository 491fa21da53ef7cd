// The level tests' world.
#include "tests/game/level/LevelWorld.h"

#include <fstream>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Link.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UserData.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelController.h"
#include "game/vehicle/Valtro_Settings.h"
#include "tests/support/InputEvents.h"

namespace game::test {
namespace {

// A flat lot: the start pose first (as every layout has it), then the ground.
constexpr const char* kTestLot = R"({
 "name": "Lv",
 "children": [
  {"name": "Start", "position": [0, 0.05, 0]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]}
 ]
})";

}  // namespace

// Notes the place, then either continues at once, as if the ad had closed immediately, or keeps
// the continuation for CloseInter. There is room for one: a second held request replaces the
// first. An empty continuation is skipped, since calling an empty std::function throws.
void FakeAds::ShowInter(const std::string& place, std::function<void()> onSuccess) {
    inters.push_back(place);
    if (holdInter) {
        pending = std::move(onSuccess);
    } else if (onSuccess) {
        onSuccess();
    }
}

// Takes the continuation out before running it, so one that asks for another held interstitial can
// store its own without losing it. Does nothing when no continuation is held.
void FakeAds::CloseInter() {
    std::function<void()> resume = std::move(pending);
    // A moved-from std::function is valid but its content is unspecified, so it is emptied
    // explicitly.
    pending = nullptr;
    if (resume) resume();
}

void LevelWorld::SetUp() {
    temp = std::make_unique<testsupport::TempDirectory>("velmora-level");
    engine::UserData::SetDirectory(temp->Path() / "user");
    engine::KeyValueStore::ResetDefault();
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    // The generated root keeps the build's sounds and gains the test lot, one layout per level id.
    const std::filesystem::path generated = engine::Resources::GetGeneratedDataRoot();
    const std::filesystem::path root = temp->Path() / "generated";
    // Made before the links below, so that Data is a real folder here. Linking an entry of the
    // same name then fails quietly into `ignored`, and the test lots are written to the temporary
    // folder and not through a link into the build's own.
    std::filesystem::create_directories(root / "Data" / "Levels");
    std::error_code ignored;
    if (std::filesystem::is_directory(generated, ignored)) {
        for (const auto& entry : std::filesystem::directory_iterator(generated)) {
            std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename(), ignored);
        }
    }
    for (int level = 1; level <= 49; ++level) {
        // Writes "Lv 1.json" to "Lv 49.json", all with the same lot. The temporary stream closes
        // its file at the end of the statement.
        std::ofstream(root / "Data" / "Levels" / ("Lv " + std::to_string(level) + ".json")) << kTestLot;
    }
    previousGenerated = generated;
    engine::Resources::SetGeneratedDataRoot(root);

    engine::RenderModule::Register();
    engine::RegisterUiComponents();
    Valtro_Settings::ResetInstance();
    engine::Device::SetScreen(1280, 720, 96.0f);
    // Ties the fixture's event list to the engine's frames: PressKey and the tests push events
    // there and then run a frame to have them delivered.
    testsupport::FeedQueuedEvents(engine, pending);
    engine::SceneManager& scenes = engine.GetSceneManager();
    scenes.Register("GarageScene", 1, [](engine::Scene& scene) { scene.CreateGameObject("Garage"); });
    MainScene::Register(scenes);
}

// Puts back what is shared by the whole process, including the generated data root, so the next
// test does not start with this one's input, resources or settings.
void LevelWorld::TearDown() {
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Resources::ClearCache();
    engine::Resources::SetGeneratedDataRoot(previousGenerated);
    Valtro_Settings::ResetInstance();
    engine::KeyValueStore::ResetDefault();
}

// Merges the levels, saves, then loads the scene, in that order, because the level is played on
// the stored profile. Later changes belong on Profile(), not on the object passed in.
void LevelWorld::OpenLevel(PlayerModel& profile) {
    GameController::MergeLevels(profile);
    ASSERT_TRUE(Utility::SaveGameData(profile));
    // A bootstrap that survived an earlier scene keeps its profile for the run: give it the stored one.
    if (GameController* bootstrap = GameController::Instance()) bootstrap->_player = Utility::LoadGameData();
    ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("MainScene"));
    engine.RunFrames(1);
    ASSERT_NE(LevelController::Instance(), nullptr);
}

PlayerModel& LevelWorld::OpenLevel(int level, int completed) {
    stored = std::make_shared<PlayerModel>();
    stored->currentLevel = level;
    stored->unlockLevel = level;
    stored->completeCount = completed;
    OpenLevel(*stored);
    // Returns the profile the level plays on, not `stored`, which merely supplied its starting
    // values.
    return Profile();
}

FakeAds& LevelWorld::WithAds() {
    engine::GameObject* holder = engine.GetSceneManager().GetPersistentScene().CreateGameObject("Ads");
    FakeAds* ads = holder->AddComponent<FakeAds>();
    engine::Link<LevelAds>::Provide(ads, ads);
    return *ads;
}

// The added 0.5 rounds to the nearest frame: 2.6 s is 156 frames, and 0.02 s, 1.2 frames, is one.
// It also saves a frame when the product falls just short of a whole number.
void LevelWorld::Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

// Watches for a different active scene after each frame. The old pointer is compared and not
// followed, since that scene may be gone by then. The extra frame after the change gives the new
// scene a first update before the test looks at it.
bool LevelWorld::RunUntilSceneChange(double seconds) {
    const engine::Scene* before = engine.GetSceneManager().GetActiveScene();
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        engine.RunFrames(1);
        if (engine.GetSceneManager().GetActiveScene() != before) {
            engine.RunFrames(1);
            return true;
        }
    }
    return false;
}

// Throws because an ASSERT needs a void function, and this one has to return a reference.
LevelController& LevelWorld::Level() const {
    LevelController* level = LevelController::Instance();
    if (!level) throw std::runtime_error("no level controller");
    return *level;
}

PlayerModel& LevelWorld::Profile() const {
    GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) throw std::runtime_error("no profile");
    return *bootstrap->_player;
}

std::string LevelWorld::ActiveScene() { return engine.GetSceneManager().GetActiveScene()->GetName(); }

bool LevelWorld::Shown(const std::string& path) {
    const engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->Find(path);
    // A path that leads nowhere throws, so a misspelt one cannot pass for a hidden object.
    if (!object) throw std::runtime_error("no object " + path);
    return object->IsActiveInHierarchy();
}

std::string LevelWorld::TextAt(const std::string& path) {
    const engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->Find(path);
    const engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!label) throw std::runtime_error("no text at " + path);
    return label->text;
}

// Calls the button's handler directly, without any pointer input, so it checks for itself that a
// player could press the button now. A missing button throws; one that is hidden or not
// interactable fails the test and its handler is not run.
void LevelWorld::Click(const std::string& path) {
    engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->Find(path);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) throw std::runtime_error("no button at " + path);
    ASSERT_TRUE(button->interactable && object->IsActiveInHierarchy()) << path << " cannot be pressed now";
    button->onClick.Invoke();
}

// Press and release go into separate frames, so the game sees one frame with the key down.
void LevelWorld::PressKey(SDL_Keycode key) {
    pending.push_back(testsupport::KeyEvent(true, key));
    engine.RunFrames(1);
    pending.push_back(testsupport::KeyEvent(false, key));
    engine.RunFrames(1);
}

}  // namespace game::test
