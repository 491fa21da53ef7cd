// A headless engine with one scene and helpers to step it in exact quarter-second frames.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class TweenTestScene : public ::testing::Test {
protected:
    // A quarter second is exact in binary, so positions at frame boundaries are exact too.
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        engine.GetSceneManager().Register("Tweens", 0, [](Scene&) {});
        engine.GetSceneManager().LoadSceneNow("Tweens");
        object = Make("Item");
    }
    GameObject* Make(const char* name, Transform* parent = nullptr) {
        return engine.GetSceneManager().GetActiveScene()->CreateGameObject(name, parent);
    }
    Transform& Item() { return object->GetTransform(); }
    void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }

    Engine engine;
    GameObject* object = nullptr;
};

// Vectors compared component by component with a tolerance.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    const glm::vec3 d = actual - expected;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace engine
