// A headless engine with an offscreen context and a renderer, and helpers to build and read back small scenes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"

namespace engine {

// Colours read back from 8-bit pixels match within a tolerance.
inline bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        std::string error;
        context = OffscreenContext::Create(kWidth, kHeight, error);
        ASSERT_TRUE(context) << error;
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<SceneRenderer>();
        RenderModule::Register();
        engine->GetSceneManager().Register("Test", 0, [](Scene&) {});
        ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow("Test"));
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
        context.reset();
    }

    Scene& GetScene() { return *engine->GetSceneManager().GetActiveScene(); }

    // A camera at `position` looking at `target`, clearing to a solid colour.
    Camera* AddCamera(const char* name, const glm::vec3& position, const glm::vec3& target, const Color& background = Color::Black()) {
        GameObject* object = GetScene().CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        object->GetTransform().LookAt(target);
        auto* camera = object->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }
    MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          const glm::vec3& position, const glm::vec3& scale = {1, 1, 1}) {
        GameObject* object = GetScene().CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(scale);
        auto* meshRenderer = object->AddComponent<MeshRenderer>();
        meshRenderer->mesh = std::move(mesh);
        meshRenderer->SetSharedMaterial(std::move(material));
        return meshRenderer;
    }
    // An unlit material of one colour: what is drawn reads back exactly.
    static std::shared_ptr<Material> UnlitColor(const Color& color) {
        auto material = std::make_shared<Material>(Shader::Find("Unlit"));
        material->SetColor(color);
        return material;
    }

    // Renders one frame (running the engine's frame first) and reads it back, row 0 at the top.
    Image RenderFrame() {
        engine->Frame(1.0f / 60.0f);
        renderer->Render(engine->GetLoadedScenes(), {context->GetFramebuffer(), kWidth, kHeight});
        return Image::ReadFramebuffer(context->GetFramebuffer(), kWidth, kHeight);
    }

    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneRenderer> renderer;
};

}  // namespace engine
