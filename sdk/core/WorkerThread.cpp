// The SDK stand-ins' background thread, or its main-loop form where there are no threads.
#include "sdk/core/WorkerThread.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Schedulers.h"

namespace sdk {

// Runs posted jobs in order, on a thread of its own or, without threads, from the engine's
// main-thread queue. Post adds jobs under the queue's mutex; Run and RunQueued take them out under
// it and run them after releasing it, so a job may itself post. Both go through RunJob, because an
// exception leaving a thread would end the process.
void WorkerThread::RunJob(const std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[WorkerThread] job failed: ") + error.what());
    } catch (...) {
        engine::Log::Error("[WorkerThread] job failed with an unknown exception");
    }
}

void WorkerThread::RunQueued(Queue& queued) {
    std::deque<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> lock(queued.mutex);
        jobs.swap(queued.jobs);
        // Cleared before the jobs run, so a job that posts schedules another run.
        queued.scheduled = false;
    }
    for (const std::function<void()>& job : jobs) RunJob(job);
}

#if VELMORA_WORKER_THREADS

WorkerThread::WorkerThread() : thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep.
        queue->stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        if (queue->stopping) return;
        queue->jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void WorkerThread::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(queue->mutex);
            wake.wait(lock, [this] { return queue->stopping || !queue->jobs.empty(); });
            // An empty queue here means stopping; jobs still queued are run first.
            if (queue->jobs.empty()) return;
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        RunJob(job);
    }
}

#else

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->stopping = true;
    }
    // Like the thread, which finishes the jobs already posted before it is joined.
    RunQueued(*queue);
}

void WorkerThread::Post(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    if (queue->stopping) return;
    queue->jobs.push_back(std::move(job));
    if (queue->scheduled) return;
    engine::Engine* running = engine::Engine::Current();
    // The job stays queued and unscheduled; a later Post with an engine running schedules it along
    // with its own.
    if (!running) return;
    queue->scheduled = true;
    running->GetMainThreadQueue().Post([weak = std::weak_ptr<Queue>(queue)] {
        if (const std::shared_ptr<Queue> alive = weak.lock()) RunQueued(*alive);
    });
}

#endif

}  // namespace sdk
