// Frame and physics time of the running engine: scaled and unscaled time, the fixed step, the time scale.
#pragma once

#include <cstdint>

namespace engine {

// The numbers the engine keeps; one instance per engine.
struct TimeState {
    float deltaTime = 0.0f;          // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float fixedDeltaTime = 0.02f;    // the physics step
    float timeScale = 1.0f;          // 0 stops scaled time, physics steps and scaled waits
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long, so physics catches up boundedly
    int maximumFixedStepsPerFrame = 8;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;     // scaled seconds simulated by fixed steps
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Static access to the running engine's time, as game code reads it. With no engine running, a use is
// asserted; reads then answer what a fresh engine would, and setters change nothing.
class Time {
public:
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float scale);
    [[nodiscard]] static double CurrentTime();
    [[nodiscard]] static double UnscaledTime();
    [[nodiscard]] static std::int64_t FrameCount();
};

}  // namespace engine
