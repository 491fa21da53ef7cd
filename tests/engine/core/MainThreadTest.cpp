// Work finished on other threads reaches game state only through the main-thread queue, at the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(MainThreadQueueTest, WorkerResultsRunOnTheMainThreadAtTheStartOfTheNextFrame) {
    Engine engine;
    engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
    engine.GetSceneManager().LoadSceneNow("Test");
    const std::thread::id mainThread = std::this_thread::get_id();
    int delivered = 0;  // game state: touched only on the main thread
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int j = 0; j < 25; ++j) {
                engine.GetMainThreadQueue().Post([&] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ++delivered;
                });
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(delivered, 0) << "nothing runs before the frame";
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(delivered, 100);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(engine.GetMainThreadQueue().IsEmpty());
}

}  // namespace
}  // namespace engine
