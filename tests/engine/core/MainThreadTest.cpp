// Work finished on other threads reaches game state only through the main-thread queue, at the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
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

TEST(MainThreadQueueTest, AFixedTimeFrameAwaitsAPromisedResultSoItLandsOnTheSameFrameEveryRun) {
    Engine engine;
    engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
    engine.GetSceneManager().LoadSceneNow("Test");
    MainThreadQueue& queue = engine.GetMainThreadQueue();
    std::int64_t deliveredOnFrame = -1;
    std::atomic<bool> go{false};
    queue.Promise();
    // The worker holds its result until the main thread is already waiting on the frame.
    std::thread worker([&] {
        while (!go.load()) std::this_thread::yield();
        queue.Post([&] { deliveredOnFrame = engine.GetTime().frameCount; });
        queue.Fulfil();
    });
    const std::int64_t frame = engine.GetTime().frameCount + 1;
    go = true;
    engine.RunFrames(1);
    worker.join();
    EXPECT_EQ(deliveredOnFrame, frame) << "the frame after the promise, however long the worker took";

    // Without a promise nothing is awaited: a real-time frame never waits either.
    engine.RunFrames(1);
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
}  // namespace engine
