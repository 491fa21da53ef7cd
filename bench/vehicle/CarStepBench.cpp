// What a car costs per physics step. Goal: the car (controller, four wheels, assists, sounds) adds at most
// 15 µs per physics step on top of the physics world's own step.
//
// Both cases drive the same car template in circles at about 20 km/h on flat ground, one frame per physics
// step (0.02 s): "WorldOnly" turns the controller and its wheels off and feeds the physics wheels directly, so
// it measures the world's own step (and the frame); "FullCar" runs everything the game runs. The difference
// is the car's cost. Shared machines are noisy: compare the minima of the repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRegistration.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/world/WorldComponents.h"

namespace {

using game::Valtro_CarControllerV3;

struct Lot {
    std::unique_ptr<engine::AudioDevice> sound = engine::AudioDevice::OpenLoopback();
    engine::Engine engine;
    Valtro_CarControllerV3* car = nullptr;

    explicit Lot(bool withController) {
        engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
        engine::RegisterPhysicsComponents();
        engine::RenderModule::Register();
        engine::RegisterAudioResources();
        engine::RegisterUiComponents();
        game::VehicleComponents::Register();
        game::WorldComponents::Register();
        engine.GetSceneManager().Register("Lot", 0, [](engine::Scene& scene) {
            engine::GameObject* ground = scene.CreateGameObject("Ground");
            ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            ground->AddComponent<engine::BoxCollider>()->size = {2000.0f, 1.0f, 2000.0f};
        });
        engine.GetSceneManager().LoadSceneNow("Lot");
        car = engine::Resources::Instantiate("Car/Car2")->GetComponent<Valtro_CarControllerV3>();
        engine.RunFrames(120, 0.02f);  // settle and start the engine
        if (!withController) {
            car->SetEnabled(false);
            for (auto& wheel : car->allWheelColliders) wheel->SetEnabled(false);
        }
    }
    float Speed() const { return glm::length(car->rigid->GetVelocity()) * 3.6f; }
};

void BM_CarStep_WorldOnly(benchmark::State& state) {
    Lot lot(false);
    auto wheels = lot.car->allWheelColliders;
    for (auto _ : state) {
        const float torque = lot.Speed() < 20.0f ? 150.0f : 0.0f;
        for (auto& wheel : wheels) {
            engine::WheelCollider* physics = wheel->wheelCollider();
            physics->motorTorque = torque;
            if (wheel == lot.car->FLCollider || wheel == lot.car->FRCollider) physics->steerAngle = 15.0f;
        }
        lot.engine.Frame(0.02f);
    }
    state.counters["km/h"] = lot.Speed();
}
double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(BM_CarStep_WorldOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ComputeStatistics("min", Minimum);

void BM_CarStep_FullCar(benchmark::State& state) {
    Lot lot(true);
    for (auto _ : state) {
        lot.car->gasInput = lot.Speed() < 20.0f ? 0.6f : 0.0f;
        lot.car->steerInput = 0.4f;
        lot.engine.Frame(0.02f);
    }
    state.counters["km/h"] = lot.Speed();
}
BENCHMARK(BM_CarStep_FullCar)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ComputeStatistics("min", Minimum);

}  // namespace

BENCHMARK_MAIN();
