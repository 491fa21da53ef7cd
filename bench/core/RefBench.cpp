// Cost of weak handles: reading 1,000 live handles (the per-frame pattern of components that hold references),
// reading handles whose targets are gone, and copying handles. Goal: < 2 ns per live Get.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// Times three operations on weak handles over one setup: HandleScene fills a scene with 1,000
// objects and keeps a Ref to the Target on each. One benchmark reads through live handles, one
// tests handles whose objects were destroyed, and one assigns them to a second vector. Setup runs
// before the timed loop, so creating and destroying objects stays out of the figures.
constexpr int kHandles = 1000;

class Target : public Component {
public:
    int value = 1;
};

struct HandleScene {
    Engine engine;
    std::vector<Ref<Target>> handles;

    HandleScene() {
        engine.GetSceneManager().Register("Bench", 0, [](Scene&) {});
        (void)engine.GetSceneManager().LoadSceneNow("Bench");
        Scene& scene = *engine.GetSceneManager().GetActiveScene();
        for (int i = 0; i < kHandles; ++i) {
            handles.emplace_back(scene.CreateGameObject("Object" + std::to_string(i))->AddComponent<Target>());
        }
    }
};

void BM_RefGet_1000LiveHandles(benchmark::State& state) {
    HandleScene scene;
    for (auto _ : state) {
        int sum = 0;
        for (const Ref<Target>& handle : scene.handles) {
            if (Target* target = handle.Get()) sum += target->value;
        }
        // Without a use of the sum, the optimizer could drop the reads being timed.
        benchmark::DoNotOptimize(sum);
    }
    // The rate counts handles, not passes: a pass of 2,000 ns is 2 ns per Get.
    state.SetItemsProcessed(state.iterations() * kHandles);
    state.SetLabel("goal < 2 ns per Get");
}
BENCHMARK(BM_RefGet_1000LiveHandles);

void BM_RefGet_1000GoneHandles(benchmark::State& state) {
    HandleScene scene;
    for (const Ref<Target>& handle : scene.handles) GameObject::Destroy(&handle->GetGameObject());
    // The frame lets the destruction finish before timing, so the loop meets handles without
    // targets.
    scene.engine.RunFrames(1);
    for (auto _ : state) {
        int live = 0;
        for (const Ref<Target>& handle : scene.handles) live += handle ? 1 : 0;
        benchmark::DoNotOptimize(live);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_RefGet_1000GoneHandles);

void BM_RefCopy_1000Handles(benchmark::State& state) {
    HandleScene scene;
    std::vector<Ref<Target>> copies(kHandles);
    for (auto _ : state) {
        // The destination already has its full size, so this times assignments and no vector
        // growth.
        for (size_t i = 0; i < copies.size(); ++i) copies[i] = scene.handles[i];
        benchmark::DoNotOptimize(copies.data());
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_RefCopy_1000Handles);

}  // namespace
