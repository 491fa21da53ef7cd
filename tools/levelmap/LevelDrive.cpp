// Driving a level by autopilot, headless.
#include "tools/levelmap/LevelDrive.h"

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/world/WorldLevelLink.h"

namespace tools {

using game::autopilot::Autopilot;

namespace {

// The part of a running level the world asks for while the car is driven: a platform holds the car while it
// moves it (as the level controller does in the game), and the obstacles' hits are counted. Without the hold a
// turning deck's rails sweep a car that is not yet still.
class LevelHold : public engine::Component, public game::WorldLevelLink {
public:
    void OnEnable() override { engine::Link<game::WorldLevelLink>::Provide(this, this); }
    void OnDisable() override { engine::Link<game::WorldLevelLink>::Withdraw(this); }

    void CompleteLevel() override {}
    // A hit is only counted and the drive goes on, so DriveLevel can report the total.
    void CrashCar() override { ++hits; }
    void FailLevel() override {}
    [[nodiscard]] bool IsShielded() const override { return false; }
    void PauseCar(bool isPause) override {
        game::Valtro_CarControllerV3* car = held.Get();
        if (!car) return;
        // Engine, collider box and body constraints change together: a pause stops the engine,
        // switches the box off and freezes the body. Resuming clears all constraints, whatever was
        // set before.
        car->engineRunning = !isPause;
        if (engine::GameObject* box = car->coliderBox.Get()) box->SetActive(!isPause);
        if (engine::Rigidbody* body = car->rigid.Get()) {
            body->SetConstraints(isPause ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
        }
    }
    void StartLevel() override {}

    engine::Ref<game::Valtro_CarControllerV3> held;
    int hits = 0;
};

}  // namespace

LevelScene::LevelScene(int number, bool withCar) {
    game::autopilot::AutopilotComponents::RegisterLevelTypes();
    game::Valtro_Settings::Instance()->useSteeringWheelForSteering = false;
    // The lambda keeps `this` and fills in the level, car and controls when the scene loads, so
    // the LevelScene must stay at the same address while the scene can still be loaded.
    engine.GetSceneManager().Register("Level", 0, [this, number, withCar](engine::Scene&) {
        level = engine::Resources::Instantiate("Data/Levels/Lv " + std::to_string(number));
        if (!withCar || !level) return;
        engine::GameObject* object = engine::Resources::Instantiate("Car/Car5");
        // The level's first child is taken as the start slot, so the order of children in the
        // layout matters.
        const engine::Transform& start = level->GetTransform().GetChild(0)->GetGameObject().GetTransform();
        object->GetTransform().SetPositionAndRotation(start.GetPosition(), start.GetRotation());
        car = object->GetComponent<game::Valtro_CarControllerV3>();
        // The hold goes on the level object, which is where DriveLevel looks for the hit count.
        level->AddComponent<LevelHold>()->held = car;
        controls = engine::Resources::Instantiate("UI/DrivingControls")->GetComponent<game::Valtro_MobileButtons>();
    });
    engine.GetSceneManager().LoadSceneNow("Level");
    engine.RunFrames(1);  // the slots number and arm themselves before their first frame
    // If no envelope comes back, shape keeps its default value.
    if (const auto envelope = game::autopilot::LargestCar()) shape = envelope.Get().shape;
}

DriveResult DriveLevel(LevelScene& scene, double maxGameSeconds) {
    DriveResult result;
    // Without a level, car or controls the result keeps its defaults: not arrived, all times and
    // counts zero.
    if (!scene.level || !scene.car || !scene.controls) return result;
    // These 90 frames, 1.5 seconds at 60 a second, come before the clock starts and do not count
    // towards gameSeconds.
    scene.engine.RunFrames(90);  // the car settles and its engine starts
    auto footprint = game::autopilot::BuildLevelFootprint({scene.level}, scene.shape);
    if (!footprint || !footprint.Get().hasSlot) return result;
    game::autopilot::AutopilotTask task = game::autopilot::TaskForLevel(footprint.Get(), scene.shape);
    Autopilot* pilot = scene.car->GetGameObject().AddComponent<Autopilot>();
    // Started before Engage, so wallSeconds includes the first plan as well as the drive.
    const auto began = std::chrono::steady_clock::now();
    pilot->Engage(*scene.car, *scene.controls, std::move(task));
    result.planSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The limit counts frames and not real time, so a slow machine gets as much driving as a fast
    // one: 180 seconds are 10800 frames.
    const int maxFrames = static_cast<int>(maxGameSeconds * 60.0);
    int frames = 0;
    // Riding counts as still under way, so a car being carried by a platform does not end the
    // drive.
    while ((pilot->GetState() == Autopilot::State::Driving || pilot->GetState() == Autopilot::State::Riding) &&
           frames < maxFrames) {
        scene.engine.RunFrames(1);
        ++frames;
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    result.gameSeconds = frames / 60.0;
    result.arrived = pilot->GetState() == Autopilot::State::Arrived;
    result.replans = pilot->GetReplans();
    result.expansions = pilot->GetFirstRoute().expansions;
    // The count runs from the moment the level was laid out, so a hit during the settling frames
    // is included.
    if (const auto* hold = scene.level->GetComponent<LevelHold>()) result.hits = hold->hits;
    return result;
}

}  // namespace tools
