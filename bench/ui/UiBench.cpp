// The interface's per-frame cost on the CPU for a level-sized interface (80 images, 20 labels, 12 buttons, a
// slider): the input step with two fingers down, and building the frame's quads for the renderer.
// Goal: each under 0.25 ms, so the interface stays a small part of a 10 ms frame on the software renderer.
#include <benchmark/benchmark.h>

#include <string>

#include <SDL_events.h>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiOverlay.h"

namespace {

using namespace engine;

// Measures the CPU work of an interface without a renderer: an input step with two fingers down,
// and the building of a frame's quads into a sprite batch. Each benchmark creates a fixture that
// resets the shared input state, loads a scene of tiles, counters, pedals and a slider, and runs
// two frames before timing starts. Elements hang under a parent and are anchored at a fraction of
// its size. The fixture resets the shared state again when it goes, so one run does not leak into
// the next.
GameObject* Element(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size) {
    GameObject* object = scene.CreateGameObject(name, &parent->GetTransform());
    RectTransform* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    return object;
}

// Pages of tiles, counters, pedals and popups: roughly what a level and its popups hold at once.
void BuildInterface(Scene& scene) {
    GameObject* canvas = scene.CreateGameObject("IngameCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    CanvasScaler* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The fixture's 1280x720 screen has the same shape as this reference, so the scale is 2/3 and
    // a 120 unit tile covers 80 pixels.
    scaler->referenceResolution = {1920, 1080};
    // A tile carries its own image, five stars and a number. Twelve tiles make 72 images, and the
    // seven pedals and the slider's fill bring that to 80; the twelve numbers and eight counters
    // make 20 labels.
    for (int i = 0; i < 12; ++i) {
        GameObject* tile = Element(scene, canvas, "Tile" + std::to_string(i),
                                   {0.1f + 0.07f * static_cast<float>(i), 0.6f}, {120, 120});
        tile->AddComponent<UiImage>();
        tile->AddComponent<Button>();
        for (int k = 0; k < 5; ++k) {
            UiImage* star = Element(scene, tile, "Star", {0.2f * static_cast<float>(k), 0.1f}, {20, 20})->AddComponent<UiImage>();
            // Stars are left out of hit testing, so a touch on one goes to the tile beneath.
            star->raycastTarget = false;
        }
        Text* number = Element(scene, tile, "Number", {0.5f, 0.5f}, {100, 60})->AddComponent<Text>();
        number->text = std::to_string(i + 1);
        number->fontSize = 40;
        number->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 8; ++i) {
        Text* counter = Element(scene, canvas, "Counter", {0.1f * static_cast<float>(i + 1), 0.95f}, {200, 50})->AddComponent<Text>();
        counter->text = "Level " + std::to_string(i + 10);
        counter->fontSize = 30;
    }
    for (int i = 0; i < 7; ++i) {
        UiImage* pedal = Element(scene, canvas, "Pedal", {0.9f - 0.1f * static_cast<float>(i), 0.2f}, {160, 240})->AddComponent<UiImage>();
        pedal->type = UiImage::Type::Filled;
        pedal->fillAmount = 0.6f;
    }
    GameObject* slider = Element(scene, canvas, "Progress", {0.5f, 0.85f}, {600, 30});
    GameObject* fill = Element(scene, slider, "Fill", {0, 0}, {0, 0});
    fill->AddComponent<UiImage>();
    Slider* progress = slider->AddComponent<Slider>();
    // The fill rect is assigned before the value, so that SetValue already has a rect to work
    // with.
    progress->fillRect = fill->GetComponent<RectTransform>();
    progress->SetValue(0.4f);
}

class UiFixture {
public:
    UiFixture() {
        Device::SetScreen(1280, 720, 96.0f);
        // Input and event state is static and outlives a fixture. The input benchmark ends with
        // its fingers still down, so without a reset the next run would start with them.
        Input::Reset();
        EventSystem::Reset();
        engine.GetSceneManager().Register("Level", 0, [](Scene& scene) { BuildInterface(scene); });
        engine.GetSceneManager().LoadSceneNow("Level");
        engine.RunFrames(2);  // Start, and the first glyphs rendered
    }
    // A destructor's body runs before the members are destroyed, so the event state is reset while
    // the scene's objects still exist.
    ~UiFixture() {
        Input::Reset();
        EventSystem::Reset();
    }
    Engine engine;
};

// SDL gives finger positions as fractions of the window with y downwards, so {0.9, 0.8} is pixel
// 1152, 576 at 1280x720. Both fingers share one touch device and differ by finger id.
SDL_Event Finger(Uint32 type, int id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

void BM_InputStep_TwoFingers(benchmark::State& state) {
    UiFixture fixture;
    // A height of 0.8 from the top is the pedals' anchor height of 0.2 from the bottom. This
    // finger rests on the pedal at 0.9, while the second starts left of the row and slides onto
    // the one at 0.3.
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.9f, 0.8f));
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.2f, 0.8f));
    float x = 0.2f;
    for (auto _ : state) {
        EventSystem::RunInputStep([&] { Input::HandleEvent(Finger(SDL_FINGERMOTION, 1, x, 0.8f)); }, 1.0f / 60.0f);
        // The finger moves 0.001 per step and jumps back to 0.2 once past 0.3, after about a
        // hundred steps, so each step has a real movement to handle.
        x = x > 0.3f ? 0.2f : x + 0.001f;
    }
}
BENCHMARK(BM_InputStep_TwoFingers)->Unit(benchmark::kMicrosecond);

void BM_BuildFrameQuads(benchmark::State& state) {
    UiFixture fixture;
    SpriteBatch batch;
    for (auto _ : state) {
        UiOverlay::Draw(batch, 1280, 720);
        benchmark::DoNotOptimize(batch.GetQuadCount());
        // Without the clear the batch would grow with each iteration, and later ones would not
        // measure a single frame.
        batch.Clear();
    }
    state.counters["quads"] = UiOverlay::GetLastQuadCount();
}
BENCHMARK(BM_BuildFrameQuads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
