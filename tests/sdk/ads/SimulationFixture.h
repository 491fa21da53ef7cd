// A running engine for the simulated networks, a screen of known size and density, and frames of a quarter
// second (exact in binary, so latencies are met on a known frame).
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "sdk/ads/AdSimulationSettings.h"
#include "sdk/ads/TestAdScreen.h"

namespace sdk::ads::test {

constexpr float kFrame = 0.25f;

// What a network called back, and whether each call came on the main thread. Callbacks may come from a worker.
class CallRecord {
public:
    void Add(std::string what) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(what));
        onMain.push_back(std::this_thread::get_id() == mainThread);
    }
    [[nodiscard]] std::vector<std::string> Calls() const {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    // True when every call came on the main thread (false when each came off it).
    [[nodiscard]] bool AllOn(bool main) const {
        std::lock_guard<std::mutex> lock(mutex);
        for (bool on : onMain) {
            if (on != main) return false;
        }
        return true;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
        onMain.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<bool> onMain;
    std::thread::id mainThread = std::this_thread::get_id();
};

class SimulationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Device::SetScreen(1920, 1080, 420.0f);
        engine.GetSceneManager().Register("Test", 0, [](engine::Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Test"));
    }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }
    [[nodiscard]] TestAdScreen& Screen() { return *TestAdScreen::Get(); }

    engine::Engine engine;
};

}  // namespace sdk::ads::test
