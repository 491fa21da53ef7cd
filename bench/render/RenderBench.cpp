// Frame cost of the demo scene offscreen: 60 boxes, a car-sized model, the shadow map and a full driving
// interface. Goal on Mesa's llvmpipe at 1280×720: 100 frames per second or more with all cores, 40 or more
// with LP_NUM_THREADS=2. Time is milliseconds per frame. Run: build/default/bench/render/render_bench
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "app/demo/EngineDemo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

namespace {

// The driving interface as the level shows it: pedals, wheel, gear, handbrake, pause, a top bar with labels.
void DrawInterface(engine::SpriteBatch& batch, int width, int height) {
    using engine::Color;
    static auto load = [](const char* path) { return engine::Resources::Load<engine::Texture>(path); };
    static const auto gas = load("UI/Icons/Gas"), brake = load("UI/Icons/Brake"), wheel = load("UI/Icons/Wheel"),
                      gear = load("UI/Icons/GearDrive"), handbrake = load("UI/Icons/Handbrake"),
                      pause = load("UI/Icons/Pause"), panel = load("UI/Sprites/RoundedRect"), star = load("UI/Icons/Star");
    const float s = static_cast<float>(height) / 720.0f;
    const float w = static_cast<float>(width);
    batch.AddRect({0, 660 * s, w, 60 * s}, Color{0, 0, 0, 0.35f}, nullptr, 0);
    batch.AddRect({20 * s, 670 * s, 40 * s, 40 * s}, Color::White(), pause, 1);
    for (int i = 0; i < 3; ++i) batch.AddRect({w / 2 - 60 * s + i * 42 * s, 672 * s, 36 * s, 36 * s}, Color{1, 0.85f, 0.2f, 1}, star, 1);
    // A label's worth of glyph quads (the text of the timer and the level name).
    for (int i = 0; i < 24; ++i) batch.AddRect({w - 360 * s + i * 14 * s, 676 * s, 12 * s, 28 * s}, Color::White(), panel, 2);
    batch.AddRect({40 * s, 40 * s, 260 * s, 260 * s}, Color{1, 1, 1, 0.9f}, wheel, 1);
    batch.AddRect({w - 170 * s, 40 * s, 110 * s, 180 * s}, Color{1, 1, 1, 0.9f}, gas, 1);
    batch.AddRect({w - 360 * s, 40 * s, 160 * s, 128 * s}, Color{1, 1, 1, 0.9f}, brake, 1);
    batch.AddRect({w - 150 * s, 260 * s, 90 * s, 90 * s}, Color::White(), gear, 1);
    batch.AddRect({w - 270 * s, 260 * s, 90 * s, 90 * s}, Color::White(), handbrake, 1);
    for (int i = 0; i < 4; ++i) batch.AddRect({w - 380 * s + i * 96 * s, 250 * s, 90 * s, 110 * s}, Color{0, 0, 0, 0.25f}, panel, 0);
}

// The demo scene topped up to 60 boxes in three materials.
void BuildBenchScene(engine::Scene& scene) {
    app::EngineDemo::Build(scene);
    int boxes = 0;
    for (engine::GameObject* object : scene.GetRootGameObjects()) {
        if (object->name.rfind("Crate", 0) == 0 || object->name == "RedBox" || object->name.rfind("PaintBox", 0) == 0) ++boxes;
    }
    std::shared_ptr<engine::Material> materials[3];
    const engine::Color colors[3] = {{0.9f, 0.85f, 0.75f, 1}, {0.35f, 0.55f, 0.85f, 1}, {0.8f, 0.35f, 0.25f, 1}};
    for (int i = 0; i < 3; ++i) {
        materials[i] = std::make_shared<engine::Material>();
        materials[i]->SetColor(colors[i]);
    }
    for (int i = 0; boxes < 60; ++i, ++boxes) {
        const float x = -11.0f + static_cast<float>(i % 10) * 2.4f, z = -4.0f + static_cast<float>(i / 10) * 3.2f;
        if (std::abs(x) < 4.0f && z > 0.0f && z < 8.0f) continue;  // keep the turntable clear
        app::EngineDemo::AddBox(scene, "BenchBox", {x, 0.4f, z}, {0.8f, 0.8f, 0.8f}, materials[i % 3]);
    }
}

void BM_DemoFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::string error;
    auto context = engine::OffscreenContext::Create(width, height, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Resources::SetDataRoot(VELMORA_DATA_DIR);
    auto engine = std::make_unique<engine::Engine>();
    auto renderer = std::make_unique<engine::SceneRenderer>();
    engine::RenderModule::Register();
    engine->GetSceneManager().Register("Bench", 0, &BuildBenchScene);
    if (!engine->GetSceneManager().LoadSceneNow("Bench")) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    const int overlay = engine::Overlay::Add(&DrawInterface);
    const engine::RenderTarget target{context->GetFramebuffer(), width, height};
    auto frame = [&] {
        engine->Frame(1.0f / 60.0f);
        renderer->Render(engine->GetLoadedScenes(), target);
        glFinish();  // llvmpipe draws when flushed: count that work in the frame
    };
    for (int i = 0; i < 10; ++i) frame();  // the first frames compile shaders and upload meshes
    for (auto _ : state) frame();
    const engine::RenderStats& stats = renderer->GetStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Overlay::Remove(overlay);
    engine.reset();
    renderer.reset();
}
BENCHMARK(BM_DemoFrame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
