// The worker without threads: jobs run on the main thread at the next frame, in order, never inside Post; the
// jobs left when it goes run then; a failing job is logged and the rest still run.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/core/WorkerThread.h"

static_assert(VELMORA_WORKER_THREADS == 0, "this test builds the worker without threads");

namespace sdk {
namespace {

TEST(MainLoopWorkerTest, JobsRunAtTheNextFrameInOrderAndTheirOwnPostsAFrameLater) {
    engine::Engine engine;
    WorkerThread worker;
    std::vector<std::string> ran;
    worker.Post([&] {
        ran.push_back("first");
        worker.Post([&] { ran.push_back("posted by first"); });
    });
    worker.Post([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "a job ran inside Post";

    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
    engine.RunFrames(2);
    EXPECT_EQ(ran.size(), 3u);
}

TEST(MainLoopWorkerTest, AWorkerThatGoesRunsItsJobsAndItsQueuedRunFindsItGone) {
    engine::Engine engine;
    int ran = 0;
    {
        WorkerThread worker;
        worker.Post([&] { ++ran; });
        worker.Post([&] { ++ran; });
    }
    EXPECT_EQ(ran, 2);
    engine.RunFrames(2);  // the run it had queued with the engine does nothing now
    EXPECT_EQ(ran, 2);
}

TEST(MainLoopWorkerTest, WithoutARunningEngineJobsWaitForTheWorkerToGo) {
    int ran = 0;
    {
        WorkerThread worker;
        worker.Post([&] { ++ran; });
        EXPECT_EQ(ran, 0);
    }
    EXPECT_EQ(ran, 1);
}

TEST(MainLoopWorkerTest, AFailingJobIsLoggedAndTheNextOnesStillRun) {
    engine::Engine engine;
    WorkerThread worker;
    bool after = false;
    worker.Post([] { throw std::runtime_error("no answer"); });
    worker.Post([&] { after = true; });
    engine::LogCapture log;
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("[WorkerThread] job failed: no answer"));
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace sdk
