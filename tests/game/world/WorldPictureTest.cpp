// What a player sees of the level world, rendered offscreen from above: slot 1 green, slots 2 and 3 yellow
// with their number markers, and an obstacle flashing red on its own renderer while its twin stays white.
// VELMORA_PICTURE_DIR=<folder> keeps the picture as world-items.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/world/CollisionCar.h"
#include "game/world/FinishPoint.h"
#include "game/world/ListFinishPoint.h"
#include "game/world/WorldComponents.h"

namespace game::test {
namespace {

// Builds a small level through the engine's own scene and component calls, renders it into an
// offscreen framebuffer and judges it by the average colour of small pixel patches. World points
// are projected through the scene's camera to find those patches, so context, render target,
// read-back and projection have to share one width and height. The checks compare colours with
// each other instead of with exact values. Two frames run before the render, one on each side of
// the hit on the first wall.
constexpr int kWidth = 480;
constexpr int kHeight = 360;

TEST(WorldPictureTest, SlotColoursNumbersAndTheFlashShowFromAbove) {
    std::string error;
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, error);
    ASSERT_TRUE(context) << error;
    auto engine = std::make_unique<engine::Engine>();
    engine::SceneRenderer renderer;
    engine::RegisterPhysicsComponents();
    engine::RenderModule::Register();
    WorldComponents::Register();
    engine->GetSceneManager().Register("Level", 0, [](engine::Scene&) {});
    ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow("Level"));
    engine::Scene& scene = *engine->GetSceneManager().GetActiveScene();

    engine::GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->GetTransform().SetPosition({0, 16, -5});
    cameraObject->GetTransform().LookAt({0, 0, 1.5f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.2f, 0.22f, 1};
    scene.CreateGameObject("Sun")->AddComponent<engine::Light>();

    auto ground = scene.CreateGameObject("Ground");
    ground->GetTransform().SetLocalScale({40, 1, 40});
    auto* groundMesh = ground->AddComponent<engine::MeshRenderer>();
    groundMesh->mesh = engine::Mesh::Builtin("Builtin/Plane");
    groundMesh->materials = {engine::Resources::Load<engine::Material>("Materials/DriveTest/Asphalt")};

    auto* list = scene.CreateGameObject("Slots")->AddComponent<ListFinishPoint>();
    glm::vec3 markings[3];
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* holder = scene.CreateGameObject("Holder", &list->GetTransform());
        engine::GameObject* bay = scene.CreateGameObject("Bay", &holder->GetTransform());
        engine::GameObject* marking = scene.CreateGameObject("Marking", &bay->GetTransform());
        // Centres at x = -4, 0 and 4, so bays 2.8 m wide leave 1.2 m of asphalt between
        // neighbours. The centimetre of height keeps the flat sprite from competing with the
        // ground plane for depth.
        markings[i] = {-4.0f + 4.0f * float(i), 0.01f, 0};
        marking->GetTransform().SetPosition(markings[i]);
        marking->GetTransform().SetEulerAngles({90, 0, 0});
        auto* sprite = marking->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::Resources::Load<engine::Texture>("Textures/Markings/Slot");
        sprite->size = {2.8f, 5.6f};
        engine::GameObject* slot = scene.CreateGameObject("Slot", &marking->GetTransform());
        slot->AddComponent<engine::BoxCollider>()->isTrigger = true;
        slot->AddComponent<FinishPoint>();
        // The checks below count the slots in this order: the first entry has to be green with
        // marker 1, the two after it yellow.
        list->FinishPoints.emplace_back(slot);
    }
    auto white = std::make_shared<engine::Material>();
    CollisionCar* walls[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* wall = scene.CreateGameObject("Wall");
        wall->GetTransform().SetPosition({-3.0f + 6.0f * float(i), 0.5f, 5.0f});
        wall->GetTransform().SetLocalScale({4, 1, 0.5f});
        wall->AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Builtin("Builtin/Box");
        // Both walls hold the same material object, so a flash that wrote to the material itself
        // would turn the twin red as well.
        wall->GetComponent<engine::MeshRenderer>()->materials = {white};
        wall->AddComponent<engine::BoxCollider>();
        walls[i] = wall->AddComponent<CollisionCar>();
    }

    engine->Frame(1.0f / 60.0f);
    walls[0]->ChangeRed();
    engine->Frame(1.0f / 60.0f);
    renderer.Render(engine->GetLoadedScenes(), {context->GetFramebuffer(), kWidth, kHeight});
    const engine::Image picture = engine::Image::ReadFramebuffer(context->GetFramebuffer(), kWidth, kHeight);
    if (const char* folder = std::getenv("VELMORA_PICTURE_DIR")) {
        EXPECT_TRUE(picture.SavePng(std::string(folder) + "/world-items.png"));
    }

    auto sample = [&](const glm::vec3& world) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world, kWidth, kHeight);
        // Screen y counts up from the bottom edge while picture rows count down from the top,
        // hence the flip. Starting 2 pixels left of and above the point centres the 5 x 5 patch on
        // it.
        return picture.Average(int(screen.x) - 2, kHeight - int(screen.y) - 2, 5, 5);
    };
    // Beside the marker, on the painted bay (the marking's edge lines are at +-1.3 m).
    const glm::vec3 paint(1.15f, 0, 0);
    const engine::Color green = sample(markings[0] + paint);
    EXPECT_GT(green.g, green.r + 0.2f) << "slot 1 is green";
    for (int i = 1; i < 3; ++i) {
        const engine::Color yellow = sample(markings[i] + paint);
        EXPECT_GT(yellow.r, yellow.b + 0.3f) << "slot " << i + 1 << " is yellow";
        EXPECT_GT(yellow.g, yellow.b + 0.3f) << "slot " << i + 1 << " is yellow";
    }
    // Marker "1" is the segments b and c: bars 0.4 m (times the marker's scale of 1.2) right of the centre.
    const engine::Color bar = sample(markings[0] + glm::vec3(0.4f * 1.2f, 0.26f, 0.35f * 1.2f));
    // The mirrored point, 0.48 m left of the centre, where a 1 has no bar. It gives the dark value
    // that the lit bar must beat by 0.6 over the three channels together.
    const engine::Color asphalt = sample(markings[0] + glm::vec3(-0.4f * 1.2f, 0.26f, 0.35f * 1.2f));
    EXPECT_GT(bar.r + bar.g + bar.b, asphalt.r + asphalt.g + asphalt.b + 0.6f) << "marker 1 shows, light on dark";
    // The walls are 1 m high and centred at y = 0.5, so half a metre up is the middle of the top
    // face, which is turned towards the camera.
    const engine::Color flashing = sample(walls[0]->GetTransform().GetPosition() + glm::vec3(0, 0.5f, 0));
    const engine::Color steady = sample(walls[1]->GetTransform().GetPosition() + glm::vec3(0, 0.5f, 0));
    EXPECT_GT(flashing.r, flashing.g + 0.3f) << "the hit wall flashes red";
    EXPECT_LT(std::abs(steady.r - steady.g), 0.1f) << "its twin of the same material stays white";

    // Takes the engine and its scene down while the renderer and the context still exist. Left to
    // the end of the scope, the renderer would go first, being declared after the engine.
    engine.reset();
}

}  // namespace
}  // namespace game::test
