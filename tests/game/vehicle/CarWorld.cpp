// The driving world of the car tests.
#include "tests/game/vehicle/CarWorld.h"

#include <fstream>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRegistration.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/world/WorldComponents.h"

namespace game::test {

// Builds the small world the car tests drive in: an engine with loopback audio, a flat ground and
// cars made from JSON templates. SetUp registers the component types and loads the scene, after
// which Spawn or SpawnEdited sets the shared car and body that the driving and measuring helpers
// rely on. Drive steps the engine frame by frame. Key and Finger only queue events, which reach
// the input in the next frame through the hook set in SetUp.
CarWorld::CarWorld() : sound(engine::AudioDevice::OpenLoopback()) {}

CarWorld::~CarWorld() = default;

void CarWorld::SetUp() {
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    engine::RegisterPhysicsComponents();
    engine::RenderModule::Register();
    engine::RegisterAudioResources();
    VehicleComponents::Register();
    WorldComponents::Register();
    // Makes the first use load the settings afresh from the data root set above.
    Valtro_Settings::ResetInstance();
    engine::RegisterUiComponents();
    engine::Device::SetScreen(960, 540, 96.0f);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine.SetInputHook([this] {
        engine::EventSystem::RunInputStep(
            [this] {
                for (const SDL_Event& e : pending) engine::Input::HandleEvent(e);
                // Emptied after delivery, so that each event is handed over once.
                pending.clear();
            },
            engine.GetTime().unscaledDeltaTime);
    });
    engine.GetSceneManager().Register("Drive", 0, [](engine::Scene& scene) {
        engine::GameObject* ground = scene.CreateGameObject("Ground");
        // The box is 1 thick and centred at -0.5, which puts its top at height 0.
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->size = {10000.0f, 1.0f, 10000.0f};  // room for a top-speed run
    });
    engine.GetSceneManager().LoadSceneNow("Drive");
}

void CarWorld::TearDown() {
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Resources::ClearCache();
    Valtro_Settings::ResetInstance();
}

Valtro_CarControllerV3& CarWorld::Spawn(const std::string& name) {
    engine::GameObject* object = engine::Resources::Instantiate("Car/" + name);
    EXPECT_NE(object, nullptr) << name;
    // EXPECT_NE records a failure but carries on, so the object may still be null here.
    car = object ? object->GetComponent<Valtro_CarControllerV3>() : nullptr;
    body = object ? object->GetComponent<engine::Rigidbody>() : nullptr;
    EXPECT_TRUE(car && body) << name << " has no controller or body";
    return *car;
}

Valtro_CarControllerV3* CarWorld::SpawnEdited(const std::string& name,
                                              const std::function<void(nlohmann::json&)>& edit) {
    // Reads the file itself instead of asking Resources for the template, so the edit stays in
    // this copy and later spawns get the unchanged one.
    std::ifstream file(engine::Resources::GetDataRoot() / "Car" / (name + ".json"));
    nlohmann::json value = nlohmann::json::parse(file);
    edit(value);
    // The edited JSON is turned back into text, so that it passes through the prefab parser as a
    // template file's text would.
    engine::Result<std::shared_ptr<engine::Prefab>> parsed = engine::Prefab::Parse(value.dump(), name + " (edited)");
    EXPECT_TRUE(parsed.Ok()) << (parsed.Ok() ? "" : parsed.Failure().message);
    if (!parsed.Ok()) return nullptr;
    const std::shared_ptr<engine::Prefab> prefab = parsed.Take();
    engine::GameObject* object = engine::Resources::Instantiate(*prefab, *engine.GetSceneManager().GetActiveScene());
    car = object ? object->GetComponent<Valtro_CarControllerV3>() : nullptr;
    body = object ? object->GetComponent<engine::Rigidbody>() : nullptr;
    return car;
}

void CarWorld::Drive(double seconds, const std::function<void(Valtro_CarControllerV3&)>& each) {
    // Adding 0.5 rounds to the nearest frame: 1.0 / 60.0 gives 1 and 0.45 gives 27. Without it a
    // tiny rounding error could cost a frame.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // Runs ahead of each frame, so the inputs hold even if the controller changes them in
        // between.
        if (each && car) each(*car);
        engine.RunFrames(1);
        // Keeps counting across spawns, so tests compare two readings and do not rely on the value
        // itself.
        elapsed += 1.0 / 60.0;
    }
}

void CarWorld::WaitForEngine() {
    // Gives up after 600 frames, or ten seconds, so an engine that does not start fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 600 && car && !car->engineRunning; ++i) Drive(1.0 / 60.0);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(car && car->engineRunning) << "the engine starts by itself a second after the car appears";
}

float CarWorld::SpeedKmh() const { return glm::length(body->GetVelocity()) * 3.6f; }

float CarWorld::ForwardVelocity() const {
    // Turned into the car's own axes, where z points ahead, so the value is negative when the car
    // rolls backwards.
    return car->GetTransform().InverseTransformDirection(body->GetVelocity()).z;
}

glm::vec3 CarWorld::Position() const { return car->GetTransform().GetPosition(); }

PlayerModel& CarWorld::WithProfile() {
    engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("GameController");
    GameController* game = object->AddComponent<GameController>();
    // Switched off at once, since the controller is here only to hold the profile.
    game->SetEnabled(false);
    game->_player = std::make_shared<PlayerModel>();
    // The controller's shared pointer owns the profile, so the reference is good as long as that
    // pointer keeps it.
    return *game->_player;
}

engine::AudioSource& CarWorld::Sound(const char* name) const {
    engine::Transform* holder = car->GetTransform().Find("All Audio Sources");
    engine::Transform* source = holder ? holder->Find(name) : nullptr;
    engine::AudioSource* component = source ? source->GetGameObject().GetComponent<engine::AudioSource>() : nullptr;
    // A reference cannot stand for a missing source, so a wrong name ends the test with an
    // exception.
    if (!component) throw std::runtime_error(std::string("no sound source ") + name);
    return *component;
}

void CarWorld::Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    pending.push_back(e);
}

void CarWorld::Finger(Uint32 type, int finger, glm::vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = screen.x / static_cast<float>(engine::Device::ScreenWidth());
    // SDL measures touches from the top in fractions of the height, while screen is in pixels from
    // the bottom. On a height of 540, y = 135 becomes (540 - 135) / 540 = 0.75.
    e.tfinger.y = (static_cast<float>(engine::Device::ScreenHeight()) - screen.y) / static_cast<float>(engine::Device::ScreenHeight());
    pending.push_back(e);
}

}  // namespace game::test
