// Frame overhead of the object model, and prefab instantiation. Goals: < 50 µs per frame with 1,000 objects of
// 3 components each (components doing next to nothing, so the figure is the engine's own cost); < 2 ms to
// instantiate a 200-object prefab. A second frame figure has every object also turn its transform, for scale.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// Small behaviours: one reads its transform every frame, one counts, one only acts on physics steps.
class Reader : public Component {
public:
    float sum = 0.0f;
    // The position is added to a member so that the read has a lasting result.
    void Update() override { sum += GetTransform().GetLocalPosition().x; }
};
class Spinner : public Component {
public:
    float speed = 30.0f;
    void Update() override { GetTransform().Rotate({0.0f, speed * Time::DeltaTime(), 0.0f}); }
    // The prefab benchmark sets this field from its JSON by the key "speed", so the string and
    // that key must stay the same.
    static void DescribeFields(FieldList<Spinner>& f) { f.Field("speed", &Spinner::speed); }
};
class Counter : public Component {
public:
    int frames = 0;
    void Update() override { ++frames; }
    // Passing the counter to DoNotOptimize keeps the compiler from dropping the increments as
    // unused work.
    void LateUpdate() override { benchmark::DoNotOptimize(frames); }
};
class Idle : public Component {
public:
    float value = 0.0f;
    void FixedUpdate() override { value += 1.0f; }
    static void DescribeFields(FieldList<Idle>& f) { f.Field("value", &Idle::value); }
};

// The first component is the only thing that varies, so the difference between two instantiations
// is the cost of that component's work.
template <typename First>
void RunFrames1000Objects(benchmark::State& state) {
    Engine engine;
    engine.GetSceneManager().Register("Bench", 0, [](Scene& scene) {
        for (int i = 0; i < 1000; ++i) {
            GameObject* object = scene.CreateGameObject("Object" + std::to_string(i));
            object->AddComponent<First>();
            object->AddComponent<Counter>();
            object->AddComponent<Idle>();
        }
    });
    engine.GetSceneManager().LoadSceneNow("Bench");
    // These frames run before the timing loop, which keeps first-frame work such as component
    // start-up out of the figure.
    engine.RunFrames(3);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}

void BM_FrameOverhead_1000Objects3Components(benchmark::State& state) {
    RunFrames1000Objects<Reader>(state);
    state.SetLabel("goal < 50 us");
}
BENCHMARK(BM_FrameOverhead_1000Objects3Components)->Unit(benchmark::kMicrosecond);

void BM_Frame_1000ObjectsTurningTheirTransforms(benchmark::State& state) {
    RunFrames1000Objects<Spinner>(state);
    state.SetLabel("for scale: 1,000 Transform::Rotate calls included");
}
BENCHMARK(BM_Frame_1000ObjectsTurningTheirTransforms)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200ObjectPrefab(benchmark::State& state) {
    // The names must match the "type" strings in the JSON below. The benchmark library may call
    // this function several times while it settles on an iteration count, so the same names are
    // added again.
    ComponentRegistry::Get().Add<Spinner>("BenchSpinner");
    ComponentRegistry::Get().Add<Idle>("BenchIdle");
    // 10 groups of 19 children plus the root and 9 group nodes... 200 objects in all.
    nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
    int count = 1;
    for (int g = 0; g < 10; ++g) {
        nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"position", {g, 0, 0}}, {"children", nlohmann::json::array()}};
        ++count;
        // The count includes the root and the groups, and its limit cuts the last group short:
        // nine full groups bring it to 1 + 9 × 20 = 181, the tenth node makes 182, and 18 parts
        // then reach 200.
        for (int c = 0; c < 19 && count < 200; ++c, ++count) {
            group["children"].push_back({{"name", "Part" + std::to_string(c)},
                                         {"position", {0, c, 0}},
                                         {"rotation", {0, 10 * c, 0}},
                                         {"components", {{{"type", "BenchSpinner"}, {"speed", c}}, {{"type", "BenchIdle"}}}}});
        }
        // push_back copies the group, so its parts have to be in place by now.
        root["children"].push_back(group);
    }
    auto parsed = Prefab::Parse(root.dump(), "bench");
    if (!parsed) {
        // SkipWithError only marks the run as failed; the return is what keeps Take from being
        // reached without a prefab.
        state.SkipWithError(parsed.Failure().message.c_str());
        return;
    }
    const std::shared_ptr<Prefab> prefab = parsed.Take();
    Engine engine;
    engine.GetSceneManager().Register("Bench", 0, [](Scene&) {});
    engine.GetSceneManager().LoadSceneNow("Bench");
    Scene& scene = *engine.GetSceneManager().GetActiveScene();
    for (auto _ : state) {
        GameObject* copy = Resources::Instantiate(*prefab, scene);
        benchmark::DoNotOptimize(copy);
        // Clearing up is left out of the time. Each copy is destroyed before the next is made, so
        // that copies don't pile up in the scene, and the frame has zero length.
        state.PauseTiming();
        GameObject::Destroy(copy);
        engine.Frame(0.0f);
        state.ResumeTiming();
    }
    state.SetLabel("200 objects, goal < 2 ms");
}
BENCHMARK(BM_Instantiate200ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

// This defines main, so it has to stand outside the namespace.
BENCHMARK_MAIN();
