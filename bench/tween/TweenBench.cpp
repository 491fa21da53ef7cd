// Cost of advancing many running tweens in one frame. Goal: 1,000 move tweens in well under 50 us per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// A scene of `count` objects, each given a tween by `make`; endless yoyo loops keep them all running.
template <typename Make>
void RunTweenFrames(benchmark::State& state, const char* label, Make make) {
    Engine engine;
    engine.GetSceneManager().Register("Bench", 0, [](Scene&) {});
    engine.GetSceneManager().LoadSceneNow("Bench");
    Scene& scene = *engine.GetSceneManager().GetActiveScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& transform = scene.CreateGameObject("Item " + std::to_string(i))->GetTransform();
        make(transform, i).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& manager = TweenManager::For(engine);
    TimeState time;
    time.deltaTime = 1.0f / 60.0f;
    time.unscaledDeltaTime = 1.0f / 60.0f;
    for (auto _ : state) manager.Advance(time);
    if (manager.ActiveCount() != count) state.SkipWithError("tweens ended early");
    state.SetLabel(label);
    state.counters["tweens"] = static_cast<double>(count);
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MoveTweens(benchmark::State& state) {
    RunTweenFrames(state, "goal < 50 us", [](Transform& t, int i) {
        return Tweens::MoveLocal(t, {static_cast<float>(i), 5.0f, 0.0f}, 2.0f);
    });
}
BENCHMARK(BM_MoveTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The interface mix: one-axis moves, jumps, spins, squeezes and shakes.
void BM_MixedTweens(benchmark::State& state) {
    RunTweenFrames(state, "for comparison", [](Transform& t, int i) {
        switch (i % 5) {
            case 0: return Tweens::MoveLocalY(t, 3.0f, 2.0f);
            case 1: return Tweens::JumpLocal(t, {0, 0, 0}, 50.0f, 1, 0.5f);
            case 2: return Tweens::RotateLocal(t, {0, 360, 0}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
            case 3: return Tweens::Scale(t, 0.3f, 0.5f).SetEase(Ease::InBounce);
            default: return Tweens::ShakePosition(t, 0.5f, 50.0f);
        }
    });
}
BENCHMARK(BM_MixedTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
