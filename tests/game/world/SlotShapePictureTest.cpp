// A real four-slot level rendered from above: the armed slot differs from the others in the shape painted on
// the ground, not only in colour, and the shape moves with the arming. VELMORA_PICTURE_DIR=<folder> keeps the
// pictures as slots-armed-1.png and slots-armed-2.png (the pictures the colour-vision check starts from).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/ListFinishPoint.h"
#include "game/world/WorldComponents.h"

namespace game::test {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

class SlotShapePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = engine::OffscreenContext::Create(kWidth, kHeight, error);
        ASSERT_TRUE(context) << error;
        engine = std::make_unique<engine::Engine>();
        renderer = std::make_unique<engine::SceneRenderer>();
        engine::RegisterPhysicsComponents();
        engine::RenderModule::Register();
        WorldComponents::Register();
        engine->GetSceneManager().Register("Level", 0, [](engine::Scene&) {});
        ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow("Level"));
        scene = engine->GetSceneManager().GetActiveScene();
        scene->CreateGameObject("Sun")->AddComponent<engine::Light>();
        engine::GameObject* level = engine::Resources::Instantiate("Data/Levels/Lv 42");
        ASSERT_TRUE(level);
        list = scene->FindObjectOfType<ListFinishPoint>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->FinishPoints.size(), 4u);
        engine->Frame(1.0f / 60.0f);  // the list arms its first slot

        // Straight above the row of slots.
        glm::vec3 centre(0.0f);
        for (const auto& slot : list->FinishPoints) centre += MarkingOf(slot).GetPosition();
        centre /= float(list->FinishPoints.size());
        engine::GameObject* cameraObject = scene->CreateGameObject("Camera");
        cameraObject->GetTransform().SetPosition(centre + glm::vec3(0, 12, -5));
        cameraObject->GetTransform().LookAt(centre);
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        renderer.reset();
        engine.reset();
    }

    static engine::Transform& MarkingOf(const engine::Ref<engine::GameObject>& slot) {
        return *slot.Get()->GetTransform().GetParent();
    }
    engine::Transform& Marking(size_t index) const { return MarkingOf(list->FinishPoints[index]); }

    engine::Image Render(const std::string& name) {
        engine->Frame(1.0f / 60.0f);
        renderer->Render(engine->GetLoadedScenes(), {context->GetFramebuffer(), kWidth, kHeight});
        engine::Image picture = engine::Image::ReadFramebuffer(context->GetFramebuffer(), kWidth, kHeight);
        if (const char* folder = std::getenv("VELMORA_PICTURE_DIR")) {
            EXPECT_TRUE(picture.SavePng(std::string(folder) + "/" + name));
        }
        return picture;
    }

    // Separate strokes of paint met along a slot's centre line, end to end: the painted lines are yellow or
    // green, the asphalt grey and the number marker white, so paint is where red or green clearly beats blue.
    int PaintStrokes(const engine::Image& picture, size_t slot) const {
        const engine::Transform& marking = Marking(slot);
        const float length = marking.GetGameObject().GetComponent<engine::SpriteRenderer>()->size.y;
        int strokes = 0;
        bool inPaint = false;
        for (float along = -0.49f; along <= 0.49f; along += 0.005f) {
            const glm::vec3 screen = camera->WorldToScreenPoint(marking.TransformPoint({0, along * length, 0}), kWidth, kHeight);
            const engine::Color c = picture.Average(int(screen.x) - 1, kHeight - int(screen.y) - 1, 3, 3);
            const bool paint = std::max(c.r, c.g) - c.b > 0.25f;
            if (paint && !inPaint) ++strokes;
            inPaint = paint;
        }
        return strokes;
    }

    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SceneRenderer> renderer;  // after the context: it compiles its shaders there
    engine::Scene* scene = nullptr;
    ListFinishPoint* list = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(SlotShapePictureTest, TheArmedSlotIsPaintedInAnotherShapeThatMovesWithTheArming) {
    for (size_t armed : {size_t(0), size_t(1)}) {
        SCOPED_TRACE("armed slot " + std::to_string(armed + 1));
        list->ArmSlot(armed);
        const engine::Image picture = Render("slots-armed-" + std::to_string(armed + 1) + ".png");
        const int armedStrokes = PaintStrokes(picture, armed);
        // The outline's closed end, then the two chevrons pointing in.
        EXPECT_EQ(armedStrokes, 3);
        for (size_t other = 0; other < list->FinishPoints.size(); ++other) {
            if (other == armed) continue;
            EXPECT_EQ(PaintStrokes(picture, other), 1) << "slot " << other + 1 << " shows only its closed end";
        }
    }
}

}  // namespace
}  // namespace game::test
