// One background thread running posted jobs in order: where the SDK stand-ins do their slow work, the way the
// real SDKs complete their tasks off the main thread. A browser build without threads runs the same jobs, in the
// same order, on the main loop instead.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "sdk/core/Threads.h"


namespace sdk {

class WorkerThread {
public:
    WorkerThread();
    // Runs the jobs already posted, then joins; jobs posted meanwhile are dropped.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // From any thread. A job that throws is logged and the worker goes on. Without threads the job runs on the
    // main thread at the start of the running engine's next frame (never inside Post); with no engine running,
    // when the worker is destroyed.
    void Post(std::function<void()> job);

private:
    struct Queue {
        std::mutex mutex;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
        bool scheduled = false;  // a run of the jobs is waiting in the engine's main-thread queue
    };
    static void RunJob(const std::function<void()>& job);
    // Runs the jobs queued now, in order; those they post wait for the next run.
    static void RunQueued(Queue& queue);

    // Shared with the main-thread queue's pending run, which must find it gone once the worker is.
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
#if VELMORA_WORKER_THREADS
    void Run();
    std::condition_variable wake;
    std::thread thread;
#endif
};

}  // namespace sdk
