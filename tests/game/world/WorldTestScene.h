// A headless engine with one scene, the fake open level and helpers for grounds, walls and a box car tagged
// "Player" that the tests steer by setting its velocity every physics step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "FakeWorldLevel.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderModule.h"
#include "game/world/WorldComponents.h"

namespace game::test {

// Runs a callback in every physics step, before the step.
class StepDriver : public engine::Component {
public:
    std::function<void()> step;
    void FixedUpdate() override {
        if (step) step();
    }
};

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // `sceneName`: the name the scene loads under (the camera pivot acts in "MainScene" only).
    void Open(const std::string& sceneName = "Level") {
        engine::RegisterPhysicsComponents();
        engine::RegisterAudioResources();  // the orbit camera reads the vehicle settings, which name sounds
        engine::RenderModule::Register();
        WorldComponents::Register();
        engine.GetSceneManager().Register(sceneName, 0, [](engine::Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow(sceneName));
        scene = engine.GetSceneManager().GetActiveScene();
        engine.GetTime().fixedDeltaTime = kStep;
    }
    void SetUp() override { Open(); }

    FakeWorldLevel* AddLevel() { return scene->CreateGameObject("Level")->AddComponent<FakeWorldLevel>(); }

    // Frames of one physics step each.
    void Steps(int count) { engine.RunFrames(count, kStep); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    engine::GameObject* StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject* object = scene->CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->size = size;
        return object;
    }
    engine::GameObject* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

    // A 1.8 x 1 x 4 box of 1,000 kg standing on the ground at `position`; its collider sits on a child tagged
    // "Player", as the car's do. `velocity` is held every step while it is set.
    struct BoxCar {
        engine::GameObject* root = nullptr;
        engine::Rigidbody* body = nullptr;
        glm::vec3 velocity{0.0f};
        bool driven = false;
        [[nodiscard]] glm::vec3 Position() const { return root->GetTransform().GetPosition(); }
    };
    BoxCar& MakeCar(const glm::vec3& position) {
        car.root = scene->CreateGameObject("Car");
        car.root->tag = "Player";
        car.root->GetTransform().SetPosition(position + glm::vec3(0, 0.5f, 0));
        car.body = car.root->AddComponent<engine::Rigidbody>();
        car.body->mass = 1000.0f;
        car.body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        engine::GameObject* shell = scene->CreateGameObject("Shell", &car.root->GetTransform());
        shell->tag = "Player";
        shell->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.0f, 4.0f};
        car.root->AddComponent<StepDriver>()->step = [this] {
            if (!car.driven || car.body->isKinematic) return;
            car.body->SetVelocity({car.velocity.x, car.body->GetVelocity().y, car.velocity.z});
        };
        return car;
    }
    void Drive(const glm::vec3& velocity) {
        car.velocity = velocity;
        car.driven = true;
    }

    engine::Engine engine;
    engine::Scene* scene = nullptr;
    BoxCar car;
};

}  // namespace game::test
