// The garage tests' world.
#include "tests/game/garage/GarageWorld.h"

#include <stdexcept>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Link.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UserData.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "game/ads/AdsController.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/garage/CarColor.h"
#include "game/garage/CarModify.h"
#include "game/garage/GarageController.h"
#include "game/garage/GarageScene.h"
#include "game/level/LevelComponents.h"
#include "game/vehicle/Valtro_Settings.h"
#include "sdk/localization/Localization.h"
#include "tests/support/InputEvents.h"

namespace game::test {

// Brings the engine's process-wide state to a known start, opens the garage on a stored profile
// and lets a test act on it by object path. SetUp has to run before OpenGarage, since it names the
// data folders and registers the scenes. Click calls a button's handler at once, while Finger and
// PressKey put events in `pending`, where they wait for a frame. Lookups by path throw when
// nothing is found, so a wrong path ends the test with a message instead of a null pointer.
void FakeRewards::Finish(bool earned) { AdsController::OnRewardComplete.Raise(earned); }

void GarageWorld::SetUp() {
    temp = std::make_unique<testsupport::TempDirectory>("velmora-garage");
    engine::UserData::SetDirectory(temp->Path() / "user");
    engine::KeyValueStore::ResetDefault();
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    sdk::Localization::Instance().Reset();
    engine::RenderModule::Register();
    engine::RegisterUiComponents();
    Valtro_Settings::ResetInstance();
    engine::Device::SetScreen(1280, 720, 96.0f);
    // Finger and PressKey append to this same vector later, so the feed is set up once here and
    // serves the whole test.
    testsupport::FeedQueuedEvents(engine, pending);
    GarageScene::Register(engine.GetSceneManager());
    // Play leads on to this scene, so it has to be registered even though the tests open the
    // garage first.
    MainScene::Register(engine.GetSceneManager());
}

void GarageWorld::TearDown() {
    // The link was given raw pointers to a component that a scene object owns, so it is emptied
    // before the scenes are unloaded.
    engine::Link<LevelAds>::Provide(nullptr, nullptr);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine.GetSceneManager().UnloadAll();
    engine::Resources::ClearCache();
    Valtro_Settings::ResetInstance();
    sdk::Localization::Instance().Reset();
    engine::KeyValueStore::ResetDefault();
    engine::Device::ClearQuitRequest();
}

// The order matters: the profile is stored first, then a surviving bootstrap reloads it, and the
// scene opens last, so that its first frame already works on the test's profile.
void GarageWorld::OpenGarage(const PlayerModel& profile) {
    ASSERT_TRUE(Utility::SaveGameData(profile));
    // A bootstrap that survived an earlier scene keeps its profile for the run: give it the stored one.
    if (GameController* bootstrap = GameController::Instance()) bootstrap->_player = Utility::LoadGameData();
    ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("GarageScene"));
    engine.RunFrames(1);
}

void GarageWorld::OpenGarage() {
    PlayerModel profile;
    // With the flag false the garage opens on its language popup, if the scene has one, and the
    // main panel's buttons could not be clicked.
    profile.chooseLang = true;
    OpenGarage(profile);
}

FakeRewards& GarageWorld::WithAds() {
    engine::GameObject* holder = engine.GetSceneManager().GetPersistentScene().CreateGameObject("Ads");
    FakeRewards* ads = holder->AddComponent<FakeRewards>();
    engine::Link<LevelAds>::Provide(ads, ads);
    return *ads;
}

// Frames are 1/60 s and the half rounds to the nearest whole one: 0.35 s gives 21.5, cut to 21
// frames. Without it a product just under a whole number would lose a frame.
void GarageWorld::Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

GarageController& GarageWorld::Garage() const {
    auto* garage = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<GarageController>(true);
    if (!garage) throw std::runtime_error("no garage controller");
    return *garage;
}

CarModify& GarageWorld::Panel() const {
    auto* panel = Object(kMenu).GetComponent<CarModify>();
    if (!panel) throw std::runtime_error("no main panel");
    return *panel;
}

// This is the live profile the running game holds, so a write here takes effect without being
// saved. Stored reads the saved copy again, which is how a test tells a change that was kept from
// one that was merely shown.
PlayerModel& GarageWorld::Profile() const {
    GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) throw std::runtime_error("no profile");
    return *bootstrap->_player;
}

std::shared_ptr<PlayerModel> GarageWorld::Stored() const { return Utility::LoadGameData(); }

std::string GarageWorld::ActiveScene() const { return engine.GetSceneManager().GetActiveScene()->GetName(); }

engine::GameObject& GarageWorld::Object(const std::string& path) const {
    engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->Find(path);
    if (!object) throw std::runtime_error("no object " + path);
    return *object;
}

bool GarageWorld::Shown(const std::string& path) const { return Object(path).IsActiveInHierarchy(); }

std::string GarageWorld::TextAt(const std::string& path) const {
    const auto* label = Object(path).GetComponent<engine::Text>();
    if (!label) throw std::runtime_error("no text at " + path);
    return label->text;
}

// The handler runs directly, with no pointer event and no frame, so effects that take time need a
// Run afterwards. A failed ASSERT leaves this function but not the calling test, which goes on to
// its next line.
void GarageWorld::Click(const std::string& path) {
    engine::GameObject& object = Object(path);
    auto* button = object.GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsInteractable() && object.IsActiveInHierarchy()) << path << " cannot be pressed now";
    button->onClick.Invoke();
}

std::string GarageWorld::ActionButtons() const {
    std::string shown;
    // The fixed order makes the result comparable as one string: play and buy colour shown
    // together give "btnPlay,btnBuyColor".
    for (const char* name : {"btnPlay", "btnBuyCar", "btnBuyColor", "btnBuySteer"}) {
        const engine::GameObject& button = Object(std::string(kBar) + name);
        if (!button.IsActiveInHierarchy()) continue;
        if (!shown.empty()) shown += ",";
        shown += name;
    }
    return shown;
}

std::string GarageWorld::BodyPaint(int carId) const {
    const auto material = engine::Resources::Load<engine::Material>("Materials/Car/Car" + std::to_string(carId) + "_Body");
    if (!material || !material->GetMainTexture()) return "<none>";
    const std::string& name = material->GetMainTexture()->name;
    // Keeps what follows the last slash. Without a slash the search gives npos, and npos + 1 wraps
    // to 0, so the whole name is returned.
    return name.substr(name.find_last_of('/') + 1);
}

void GarageWorld::Finger(Uint32 type, int finger, glm::vec2 at) { pending.push_back(testsupport::FingerEvent(type, finger, at)); }

// Press and release go into separate frames, so the game sees the key held for one frame and has
// handled both by the time this returns.
void GarageWorld::PressKey(SDL_Keycode key) {
    pending.push_back(testsupport::KeyEvent(true, key));
    engine.RunFrames(1);
    pending.push_back(testsupport::KeyEvent(false, key));
    engine.RunFrames(1);
}

}  // namespace game::test
