// The frame loop: the one place that fixes the order of a frame's steps.
#include "engine/core/Engine.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
thread_local Engine* currentEngine = nullptr;

// What time reads answer when no engine runs: the numbers of a fresh engine.
constexpr TimeState kFreshTime{};

// The running engine's time; null, asserted, when there is none.
TimeState* RunningTime() {
    Engine* engine = Engine::Current();
    if (!VELMORA_ASSERT(engine != nullptr, "Time used without a running engine")) return nullptr;
    return &engine->GetTime();
}

const TimeState& ReadTime() {
    const TimeState* time = RunningTime();
    return time ? *time : kFreshTime;
}

}  // namespace

Engine::Engine() : previous(currentEngine) {
    currentEngine = this;
    scenes = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Scenes go first: their OnDestroy moments may still use the scene manager, the schedulers and Current().
    scenes->UnloadAll();
    scenes.reset();
    currentEngine = previous;
}

Engine* Engine::Current() { return currentEngine; }

Engine::SceneList Engine::LoadedScenes() const {
    SceneList list;
    list.scenes[0] = &scenes->GetPersistentScene();
    list.scenes[1] = scenes->GetActiveScene();
    return list;
}

std::vector<Scene*> Engine::GetLoadedScenes() const {
    std::vector<Scene*> loaded{&scenes->GetPersistentScene()};
    if (Scene* active = scenes->GetActiveScene()) loaded.push_back(active);
    return loaded;
}

template <typename Call>
void Engine::ForEachActiveComponent(std::vector<Component*> Scene::*which, bool requireStarted, Call call) {
    for (Scene* scene : LoadedScenes()) {
        const std::vector<Component*>& list = scene->*which;
        const size_t count = list.size();
        for (size_t i = 0; i < count && i < list.size(); ++i) {
            Component* component = list[i];
            if (!component || !component->enabledState || component->destroyRequested) continue;
            if (requireStarted && !component->started) continue;
            call(*component);
        }
    }
}

int Engine::AddTicker(Ticker ticker) {
    tickers.push_back({nextTickerId, std::move(ticker)});
    return nextTickerId++;
}

void Engine::RemoveTicker(int id) {
    for (TickerSlot& slot : tickers) {
        if (slot.id == id) slot.ticker = nullptr;
    }
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachActiveComponent(&Scene::components, false, [&](Component& c) {
        CallSafely(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Engine::RunFixedSteps() {
    fixedAccumulator += time.deltaTime;
    const float step = time.fixedDeltaTime;
    if (step <= 0.0f) return;
    int steps = 0;
    const float frameDelta = time.deltaTime;
    while (fixedAccumulator >= step - 1e-7 && steps < time.maximumFixedStepsPerFrame) {
        fixedAccumulator -= step;
        ++steps;
        time.inFixedStep = true;
        time.deltaTime = step;
        ForEachActiveComponent(&Scene::fixedUpdateList, true, [](Component& c) { CallSafely(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (Scene* scene : LoadedScenes()) {
            for (size_t i = 0; i < scene->systems.size(); ++i) scene->systems[i].instance->Step(step);
        }
        time.fixedTime += step;
        for (Scene* scene : LoadedScenes()) {
            for (size_t i = 0; i < scene->systems.size(); ++i) scene->systems[i].instance->DispatchEvents();
        }
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    // Past the bound the backlog is dropped: the game slows down instead of spiralling.
    if (steps == time.maximumFixedStepsPerFrame && fixedAccumulator >= step) fixedAccumulator = 0.0;
}

void Engine::Frame(float realDeltaSeconds) {
    if (!VELMORA_ASSERT(currentEngine == this, "frames run on the engine that was created last")) return;
    // The walks below (scenes, schedulers) hold positions in their lists: a frame inside a frame would move them.
    if (!VELMORA_ASSERT(!inFrame, "Frame called from inside a frame")) return;
    inFrame = true;
    struct LeaveFrame {
        bool& flag;
        ~LeaveFrame() { flag = false; }
    } leave{inFrame};
    // Nothing a callback does may free the scenes this frame walks: a LoadSceneNow waits for the next frame.
    SceneManager::WalkScope walk(*scenes);
    const float real = std::max(0.0f, realDeltaSeconds);
    time.unscaledDeltaTime = real;
    time.deltaTime = std::min(real, time.maximumDeltaTime) * std::max(0.0f, time.timeScale);
    time.unscaledTime += real;
    time.time += time.deltaTime;
    ++time.frameCount;

    // 1. Input, and work handed back from other threads.
    if (inputHook) inputHook();
    mainThreadQueue.RunAll();
    // 2. A requested scene load completes. The new scene's fixed steps start in phase with its first frame, not
    // with what the old scene left in the accumulator, so a replay from a scene's start meets the same steps.
    if (scenes->HasPendingLoad()) {
        scenes->CompletePendingLoad();
        fixedAccumulator = 0.0;
    }
    // 3. Fixed steps.
    RunFixedSteps();
    // 4. Start for components enabled since the last pass.
    for (Scene* scene : LoadedScenes()) scene->RunStarts();
    // 5. Update.
    ForEachActiveComponent(&Scene::updateList, true, [](Component& c) { CallSafely(c, "Update", [&] { c.Update(); }); });
    // 6. Routines, delayed calls, tickers.
    routines.ResumeDue(time);
    invokes.FireDue(time);
    const size_t tickerCount = tickers.size();
    for (size_t i = 0; i < tickerCount && i < tickers.size(); ++i) {
        if (tickers[i].ticker) {
            Ticker ticker = tickers[i].ticker;  // a copy: the ticker may remove itself
            CallSafely([] { return std::string("ticker"); }, [&] { ticker(time); });
        }
    }
    tickers.erase(std::remove_if(tickers.begin(), tickers.end(), [](const TickerSlot& s) { return !s.ticker; }),
                  tickers.end());
    // 7. LateUpdate.
    ForEachActiveComponent(&Scene::lateUpdateList, true, [](Component& c) { CallSafely(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    // 8. Render.
    if (renderHook) {
        for (Scene* scene : LoadedScenes()) {
            for (size_t i = 0; i < scene->systems.size(); ++i) scene->systems[i].instance->BeforeRender();
        }
        renderHook();
    }
    // 9. End-of-frame routines.
    routines.ResumeEndOfFrame(time);
    // 10. Removal of what was destroyed.
    for (Scene* scene : LoadedScenes()) scene->FlushDestroyed();
}

void Engine::RunFrames(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i) {
        mainThreadQueue.AwaitPromises();
        Frame(frameSeconds);
    }
}

void Engine::RunFor(double seconds, float frameSeconds) {
    const double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end) {
        mainThreadQueue.AwaitPromises();
        Frame(frameSeconds);
    }
}

float Time::DeltaTime() { return ReadTime().deltaTime; }
float Time::UnscaledDeltaTime() { return ReadTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return ReadTime().fixedDeltaTime; }
float Time::TimeScale() { return ReadTime().timeScale; }
double Time::CurrentTime() { return ReadTime().time; }
double Time::UnscaledTime() { return ReadTime().unscaledTime; }
std::int64_t Time::FrameCount() { return ReadTime().frameCount; }

void Time::SetFixedDeltaTime(float seconds) {
    if (TimeState* time = RunningTime()) time->fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    if (TimeState* time = RunningTime()) time->timeScale = std::max(0.0f, scale);
}

}  // namespace engine
