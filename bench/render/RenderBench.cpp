// Frame cost of the demo scene offscreen: 60 boxes, a car-sized model, two shadow cascades and a full driving
// interface. Goal on Mesa's llvmpipe at 1280×720: 100 frames per second or more with all cores, 40 or more
// with LP_NUM_THREADS=2. Time is milliseconds per frame. Also the main thread's cost of fitting the cascades.
// Run: build/default/bench/render/render_bench
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/demo/EngineDemo.h"
#include "bench/support/OffscreenFrames.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShadowCamera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRegistration.h"

namespace {

// Times whole frames of a demo scene with a driving interface on top, drawn into an offscreen
// target, and separately the fitting of shadow cameras. The frame case creates its GL context
// first, then registers the components, loads the scene through its builder function and hands
// engine, renderer and target to the shared timing loop. The builder makes each interface element
// from small helpers that place a widget and then attach an image or a text. The fitting case
// needs no context or renderer: it takes view corners from a camera in a tiny scene and calls the
// fit directly.
engine::GameObject* AddWidget(engine::Scene& scene, const char* name, engine::Transform& parent, const glm::vec2& anchor,
                              const glm::vec2& position, const glm::vec2& size) {
    engine::GameObject* object = scene.CreateGameObject(name, &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Anchors and pivot share one value, so a widget is placed by the matching point of its
    // parent. The timer, with {1, 0.5} and position -24, has its right edge 24 units inside the
    // bar's right edge.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

void AddIcon(engine::GameObject& object, const char* texturePath, const engine::Color& color) {
    auto texture = engine::Resources::Load<engine::Texture>(texturePath);
    auto* image = object.AddComponent<engine::UiImage>();
    image->color = color;
    // If the texture did not load, the widget and its coloured image remain, just without a
    // sprite.
    if (texture) image->sprite = engine::Sprite::Whole(texture, texture->GetWidth(), texture->GetHeight());
}

engine::Text* AddText(engine::Scene& scene, engine::GameObject& parent, const char* text, int size) {
    engine::GameObject* object = AddWidget(scene, "Label", parent.GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rect = object->GetComponent<engine::RectTransform>();
    // The label is created with zero size at the parent's centre. Spreading the anchors to the
    // parent's corners makes its rect equal to the parent's, for example 260 by 48 for the level
    // text.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

// The driving interface as a level shows it, from the interface widgets: pedals, wheel, gear, handbrake,
// pause, and a top bar with the level, the timer and the hits left.
void BuildDrivingInterface(engine::Scene& scene) {
    using engine::Color;
    engine::GameObject* canvas = scene.CreateGameObject("IngameCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 1;
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Both measured screen sizes have the 16:9 shape of this reference, so width and height give
    // the same scale: 1 at 1280x720 and 0.5 at 640x360.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1.0f;
    engine::Transform& root = canvas->GetTransform();
    engine::GameObject* bar = AddWidget(scene, "TopBar", root, {0.5f, 1}, {0, 0}, {1280, 64});
    AddIcon(*bar, "UI/Sprites/RoundedRect", Color{0, 0, 0, 0.35f});
    AddIcon(*AddWidget(scene, "Pause", bar->GetTransform(), {0, 0.5f}, {16, 0}, {48, 48}), "UI/Icons/Pause", Color::White());
    AddText(scene, *AddWidget(scene, "Level", bar->GetTransform(), {0, 0.5f}, {90, 0}, {260, 48}), "LEVEL 12", 30);
    AddText(scene, *AddWidget(scene, "Timer", bar->GetTransform(), {1, 0.5f}, {-24, 0}, {220, 48}), "00:42.7", 30);
    for (int i = 0; i < 5; ++i) {
        // The five icons are 48 apart, with x from -96 to 96, so the row is centred on the bar and
        // 40 wide icons leave gaps of 8.
        AddIcon(*AddWidget(scene, "Hit", bar->GetTransform(), {0.5f, 0.5f}, {-96.0f + 48.0f * static_cast<float>(i), 0}, {40, 40}),
                "UI/Icons/Star", Color{1, 0.85f, 0.2f, 1});
    }
    // This parent has the full reference size, so the corner anchors of the controls below refer
    // to the corners of a 1280 by 720 area.
    engine::GameObject* controls = AddWidget(scene, "Controls", root, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    engine::Transform& c = controls->GetTransform();
    AddIcon(*AddWidget(scene, "Wheel", c, {0, 0}, {40, 40}, {260, 260}), "UI/Icons/Wheel", Color{1, 1, 1, 0.9f});
    AddIcon(*AddWidget(scene, "Gas", c, {1, 0}, {-50, 40}, {110, 180}), "UI/Icons/Gas", Color{1, 1, 1, 0.9f});
    // The brake's right edge is at -190 and the gas pedal's left edge at -50 - 110 = -160, which
    // leaves 30 units between them.
    AddIcon(*AddWidget(scene, "Brake", c, {1, 0}, {-190, 40}, {160, 128}), "UI/Icons/Brake", Color{1, 1, 1, 0.9f});
    AddIcon(*AddWidget(scene, "Gear", c, {1, 0}, {-60, 250}, {90, 90}), "UI/Icons/GearDrive", Color::White());
    AddIcon(*AddWidget(scene, "Handbrake", c, {1, 0}, {-180, 250}, {90, 90}), "UI/Icons/Handbrake", Color::White());
    // These paths repeat the names given above and the results are used at once, so a widget
    // renamed or moved there must be changed here too. The wheel is not in the list and gets no
    // button.
    for (engine::GameObject* button : {scene.Find("IngameCanvas/Controls/Gas"), scene.Find("IngameCanvas/Controls/Brake"),
                                       scene.Find("IngameCanvas/Controls/Gear"), scene.Find("IngameCanvas/Controls/Handbrake")}) {
        button->AddComponent<engine::Button>();
    }
}

// The demo scene topped up to 60 boxes in three materials.
void BuildBenchScene(engine::Scene& scene) {
    // The demo has to be built first, because the count below looks for the boxes it made.
    app::EngineDemo::Build(scene);
    BuildDrivingInterface(scene);
    int boxes = 0;
    for (engine::GameObject* object : scene.GetRootGameObjects()) {
        // rfind with position 0 tests for a prefix, so numbered crates and paint boxes count while
        // RedBox must match exactly. Only root objects are looked at: a demo box that is renamed
        // or given a parent drops out of the count.
        if (object->name.rfind("Crate", 0) == 0 || object->name == "RedBox" || object->name.rfind("PaintBox", 0) == 0) ++boxes;
    }
    std::shared_ptr<engine::Material> materials[3];
    const engine::Color colors[3] = {{0.9f, 0.85f, 0.75f, 1}, {0.35f, 0.55f, 0.85f, 1}, {0.8f, 0.35f, 0.25f, 1}};
    for (int i = 0; i < 3; ++i) {
        materials[i] = std::make_shared<engine::Material>();
        materials[i]->SetColor(colors[i]);
    }
    for (int i = 0; boxes < 60; ++i, ++boxes) {
        // Cells run ten to a row, 2.4 apart in x from -11, with rows 3.2 apart in z from -4. For i
        // = 12 that gives x = -6.2 and z = -0.8, and material 12 % 3 = 0.
        const float x = -11.0f + static_cast<float>(i % 10) * 2.4f, z = -4.0f + static_cast<float>(i / 10) * 3.2f;
        if (std::abs(x) < 4.0f && z > 0.0f && z < 8.0f) continue;  // keep the turntable clear
        app::EngineDemo::AddBox(scene, "BenchBox", {x, 0.4f, z}, {0.8f, 0.8f, 0.8f}, materials[i % 3]);
    }
}

void BM_DemoFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::string error;
    // Declared before the engine and the renderer so that it is destroyed after them, on the early
    // returns too: GL objects can only be deleted while their context is still there.
    auto context = engine::OffscreenContext::Create(width, height, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
    auto engine = std::make_unique<engine::Engine>();
    auto renderer = std::make_unique<engine::SceneRenderer>();
    engine::RenderModule::Register();
    engine::RegisterUiComponents();
    engine::UiOverlay::Install();
    engine->GetSceneManager().Register("Bench", 0, &BuildBenchScene);
    if (!engine->GetSceneManager().LoadSceneNow("Bench")) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    // The screen gets the size of the render target, so the interface is laid out for the pixels
    // it is drawn on.
    engine::Device::SetScreen(width, height, 96.0f);
    const engine::RenderTarget target{context->GetFramebuffer(), width, height};
    bench::TimeOffscreenFrames(state, *engine, *renderer, target,
                              "goal at 1280x720: >= 100 fps, >= 40 with LP_NUM_THREADS=2");
    // The explicit resets release the engine before the renderer. Left to scope end, the renderer
    // would go first, as it was declared later.
    engine.reset();
    renderer.reset();
}
// The arguments are width and height. Wall time is needed because llvmpipe draws on worker
// threads, whose work the main thread's CPU time leaves out; the fps rate is computed from the
// same time.
BENCHMARK(BM_DemoFrame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Fitting both shadow cascades to a follow view over a lot of 100 casters, as every frame does on the main
// thread. Goal: under 0.1 ms, a hundredth of the frame budget.
void BM_ShadowFit(benchmark::State& state) {
    engine::Engine engine;
    engine::RenderModule::Register();
    engine.GetSceneManager().Register("Fit", 0, [](engine::Scene& scene) {
        engine::GameObject* viewer = scene.CreateGameObject("Viewer");
        viewer->GetTransform().SetPosition({0, 3, -22});
        viewer->GetTransform().LookAt({0, 1, -14});
        viewer->AddComponent<engine::Camera>()->fieldOfView = 55.0f;
    });
    if (!engine.GetSceneManager().LoadSceneNow("Fit")) {
        state.SkipWithError("the fit scene did not load");
        return;
    }
    // The camera belongs to the loaded scene, so the engine has to live until the loop is done.
    const engine::Camera* viewer = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<engine::Camera>();
    std::vector<engine::Bounds> casters;
    for (int i = 0; i < 100; ++i) {
        // A ten by ten grid with a spacing of 9 puts the centres at -45 to 36 in x and z. Each
        // caster is a 1.2 cube from y = 0 to 1.2, which keeps all of them inside the scene bounds
        // below.
        const glm::vec3 centre(static_cast<float>(i % 10) * 9.0f - 45.0f, 0.6f, static_cast<float>(i / 10) * 9.0f - 45.0f);
        casters.push_back({centre - glm::vec3(0.6f), centre + glm::vec3(0.6f)});
    }
    const engine::Bounds scene{{-55, 0, -55}, {55, 1.5f, 55}};
    const glm::vec3 light(0.43f, -0.74f, -0.51f);
    for (auto _ : state) {
        // The ranges meet at 12.5, so the two fits cover the view from 0 to 50 without a gap. One
        // iteration does both, and the time reported is for the pair, including the computation of
        // the view corners.
        for (const auto& range : {std::array<float, 2>{0.0f, 12.5f}, std::array<float, 2>{12.5f, 50.0f}}) {
            benchmark::DoNotOptimize(engine::ShadowCamera::Fit(viewer->GetViewVolumeCorners(16.0f / 9.0f, range[0], range[1]),
                                                               scene, casters, light, 1024));
        }
    }
    state.SetLabel("goal: < 0.1 ms");
}
BENCHMARK(BM_ShadowFit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
