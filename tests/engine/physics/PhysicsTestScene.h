// A headless engine with one scene and helpers that build grounds, boxes and a four-wheeled box car.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine::testing {

// Counts and keeps the last contact and trigger calls it receives.
class ContactLog : public Component {
public:
    int enters = 0;
    int exits = 0;
    int triggerEnters = 0;
    int triggerExits = 0;
    Collision lastEnter;
    Collision lastExit;
    Collider* lastTrigger = nullptr;
    std::vector<std::string> journal;  // "enter:<other object>", "exit:...", "trigger-enter:...", "trigger-exit:..."

    void OnCollisionEnter(const Collision& collision) override {
        ++enters;
        lastEnter = collision;
        journal.push_back("enter:" + collision.gameObject->name);
    }
    void OnCollisionExit(const Collision& collision) override {
        ++exits;
        lastExit = collision;
        journal.push_back("exit:" + collision.gameObject->name);
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        lastTrigger = &other;
        journal.push_back("trigger-enter:" + other.GetGameObject().name);
    }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        lastTrigger = &other;
        journal.push_back("trigger-exit:" + other.GetGameObject().name);
    }
};

// Runs a callback in every physics step, before the step (game code's FixedUpdate).
class Driver : public Component {
public:
    std::function<void()> step;
    void FixedUpdate() override {
        if (step) step();
    }
};

struct BoxCar {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;
    WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right
    static constexpr float kMass = 1200.0f;
    static constexpr float kWheelbase = 2.6f;
    static constexpr float kRadius = 0.35f;
    static constexpr float kTravel = 0.2f;
    static constexpr float kSpring = 35000.0f;
    // The root's height above flat ground at rest: radius + travel left at the static compression.
    static float RestHeight() {
        const float compression = 0.5f * kTravel + kMass * 9.81f / (4.0f * kSpring);
        return kRadius + kTravel - compression;
    }
    void SetMotor(float torque) {
        for (WheelCollider* w : wheels) w->motorTorque = torque;
    }
    void SetBrake(float torque) {
        for (WheelCollider* w : wheels) w->brakeTorque = torque;
    }
    void SetSteer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
    [[nodiscard]] glm::vec3 Position() const { return root->GetTransform().GetPosition(); }
    [[nodiscard]] glm::vec3 Forward() const { return root->GetTransform().Forward(); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetSceneManager().Register("Physics", 0, [](Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Physics"));
        scene = engine.GetSceneManager().GetActiveScene();
        engine.GetTime().fixedDeltaTime = kStep;
    }

    static constexpr float kStep = 0.02f;

    // Frames of one physics step each.
    void Steps(int count) { engine.RunFrames(count, kStep); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
    PhysicsWorld& World() { return PhysicsWorld::Of(*scene); }

    GameObject* StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* object = scene->CreateGameObject(name);
        object->GetTransform().SetPositionAndRotation(position, rotation);
        object->AddComponent<BoxCollider>()->size = size;
        return object;
    }
    // A 200 m square floor whose top is at y = 0 (or the plane through the origin, tilted by `rotation`).
    GameObject* Ground(const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        return StaticBox("Ground", rotation * glm::vec3(0, -0.5f, 0), {200, 1, 200}, rotation);
    }
    GameObject* DynamicBox(const std::string& name, const glm::vec3& position, const glm::vec3& size, float mass = 1.0f) {
        GameObject* object = StaticBox(name, position, size);
        object->AddComponent<Rigidbody>()->mass = mass;
        return object;
    }

    // The 1,200 kg box car: a 1.8 × 0.6 × 4.2 m box, wheels of 0.35 m on 0.2 m of travel (35,000 N/m, 4,500 N·s/m),
    // 2.6 m wheelbase, 1.6 m track, the game's tyre curves. `position` is the root, at wheel-centre height.
    BoxCar MakeCar(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        BoxCar car;
        car.root = scene->CreateGameObject("Car");
        car.root->tag = "Player";
        car.root->GetTransform().SetPositionAndRotation(position, rotation);
        car.body = car.root->AddComponent<Rigidbody>();
        car.body->mass = BoxCar::kMass;
        car.body->centerOfMass = {0.0f, 0.2f, 0.0f};
        GameObject* shell = scene->CreateGameObject("Shell", &car.root->GetTransform());
        shell->tag = "Player";
        car.box = shell->AddComponent<BoxCollider>();
        car.box->size = {1.8f, 0.6f, 4.2f};
        car.box->center = {0.0f, 0.35f, 0.0f};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        const glm::vec3 places[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* wheelObject = scene->CreateGameObject(names[i], &car.root->GetTransform());
            wheelObject->GetTransform().SetLocalPosition(places[i]);
            WheelCollider* wheel = wheelObject->AddComponent<WheelCollider>();
            wheel->radius = BoxCar::kRadius;
            wheel->suspensionDistance = BoxCar::kTravel;
            wheel->suspensionSpring = {BoxCar::kSpring, 4500.0f, 0.5f};
            wheel->forwardFriction = {0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
            wheel->sidewaysFriction = {0.25f, 1.0f, 0.5f, 0.75f, 1.0f};
            car.wheels[i] = wheel;
        }
        return car;
    }

    Engine engine;
    Scene* scene = nullptr;
};

}  // namespace engine::testing
