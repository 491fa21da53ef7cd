// The SDK stand-ins' background thread.
#include "sdk/core/WorkerThread.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace sdk {

WorkerThread::WorkerThread() : thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void WorkerThread::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[WorkerThread] job failed: ") + error.what());
        } catch (...) {
            engine::Log::Error("[WorkerThread] job failed with an unknown exception");
        }
    }
}

}  // namespace sdk
