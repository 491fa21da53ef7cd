// One background thread running posted jobs in order: where the SDK stand-ins do their slow work, the way the
// real SDKs complete their tasks off the main thread. A browser build replaces it with main-loop delivery.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk {

class WorkerThread {
public:
    WorkerThread();
    // Runs the jobs already posted, then joins; jobs posted meanwhile are dropped.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // From any thread. A job that throws is logged and the thread goes on.
    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;
};

}  // namespace sdk
