// The engine: owns time, scenes and schedulers, and runs one frame in a fixed order.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/CallSafely.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Schedulers.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose frames are running; one at a time per process (tests create and destroy them in turn).
    [[nodiscard]] static Engine* Current();

    // Runs one frame of `realDeltaSeconds` wall-clock (or fixed, headless) time, in this order:
    //  1. input: the input hook turns platform events into touches, keys and axes; main-thread tasks run
    //  2. a scene load requested earlier completes
    //  3. fixed steps, as many as the scaled time needs (bounded): FixedUpdate, physics step, contacts and triggers
    //  4. components that became enabled get Start
    //  5. Update
    //  6. routines waiting on time, a frame or a condition resume; delayed calls fire; tickers (tweens) advance
    //  7. LateUpdate
    //  8. render (the render hook; skipped when none is set)
    //  9. routines waiting for the end of the frame resume
    // 10. objects and components destroyed during the frame are removed
    void Frame(float realDeltaSeconds);
    // The headless driver: `count` frames of a fixed frame time (default 1/60 s); nothing waits on the wall clock.
    // Before each frame it awaits the main-thread queue's promises, so results from other threads arrive on the
    // same frame every run.
    void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);
    // Frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);

    [[nodiscard]] TimeState& GetTime() { return time; }
    [[nodiscard]] SceneManager& GetSceneManager() { return *scenes; }
    [[nodiscard]] RoutineScheduler& GetRoutines() { return routines; }
    [[nodiscard]] InvokeScheduler& GetInvokes() { return invokes; }
    [[nodiscard]] MainThreadQueue& GetMainThreadQueue() { return mainThreadQueue; }

    // The loaded scenes in frame order: the persistent scene, then the active one.
    [[nodiscard]] std::vector<Scene*> GetLoadedScenes() const;
    // The same without allocating, for the frame's own walks: up to two scenes, null-terminated.
    struct SceneList {
        Scene* scenes[3] = {nullptr, nullptr, nullptr};
        Scene* const* begin() const { return scenes; }
        Scene* const* end() const { return scenes + (scenes[1] ? 2 : (scenes[0] ? 1 : 0)); }
    };
    [[nodiscard]] SceneList LoadedScenes() const;

    using Ticker = std::function<void(const TimeState&)>;
    // Tickers advance in frame step 6 (tweens use one). Returns an id for RemoveTicker.
    int AddTicker(Ticker ticker);
    void RemoveTicker(int id);
    void SetInputHook(std::function<void()> hook) { inputHook = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { renderHook = std::move(hook); }

    // The app went to the background (true) or came back (false): every active component hears it.
    void SetApplicationPaused(bool paused);

private:
    void RunFixedSteps();
    // Walks one of a scene's component lists (member pointer) of every loaded scene.
    template <typename Call>
    void ForEachActiveComponent(std::vector<Component*> Scene::*list, bool requireStarted, Call call);

    TimeState time;
    std::unique_ptr<SceneManager> scenes;
    RoutineScheduler routines;
    InvokeScheduler invokes;
    MainThreadQueue mainThreadQueue;
    struct TickerSlot {
        int id;
        Ticker ticker;
    };
    std::vector<TickerSlot> tickers;
    int nextTickerId = 1;
    std::function<void()> inputHook;
    std::function<void()> renderHook;
    double fixedAccumulator = 0.0;
    bool inFrame = false;
    Engine* previous = nullptr;
};

}  // namespace engine
