// Timing frames drawn offscreen on software GL, the same way for every frame benchmark: engine frame, render,
// finish; warmed up first; reported as milliseconds per frame with fps, draw calls, triangles and interface quads,
// labelled with the goal the frame must reach.
#pragma once

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiOverlay.h"

namespace bench {

inline void TimeOffscreenFrames(benchmark::State& state, engine::Engine& engine, engine::SceneRenderer& renderer,
                                const engine::RenderTarget& target, const std::string& goal) {
    auto frame = [&] {
        engine.Frame(1.0f / 60.0f);
        renderer.Render(engine.GetLoadedScenes(), target);
        glFinish();  // llvmpipe draws when flushed: count that work in the frame
    };
    for (int i = 0; i < 10; ++i) frame();  // the first frames compile shaders and upload meshes
    for (auto _ : state) frame();
    const engine::RenderStats& stats = renderer.GetStats();
    state.SetLabel(goal);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["ui_quads"] = engine::UiOverlay::GetLastQuadCount();
    state.counters["ui_occluders"] = stats.overlayOccluders;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench
