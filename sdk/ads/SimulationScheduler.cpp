// A simulated network's timed state changes and callback deliveries.
#include "sdk/ads/SimulationScheduler.h"

#include <exception>
#include <future>
#include <string>

#include "engine/core/Log.h"
#include "sdk/core/WorkerThread.h"

namespace sdk::ads {

SimulationScheduler::SimulationScheduler(bool workerThread) {
    // Advance waits for the worker to deliver, which only a real thread can do; without threads (the browser
    // build) the callbacks are delivered on the main thread as they come due.
    if (workerThread && VELMORA_WORKER_THREADS) worker = std::make_unique<WorkerThread>();
    TestAdScreen::AddClient(this);
}

SimulationScheduler::~SimulationScheduler() { TestAdScreen::RemoveClient(this); }

void SimulationScheduler::After(double seconds, std::function<void()> onMain) {
    // The screen advances the simulation, so it must exist once something waits.
    (void)TestAdScreen::Get();
    due.Add(TestAdScreen::Now() + seconds, std::move(onMain));
}

void SimulationScheduler::Deliver(std::function<void()> callback) {
    (void)TestAdScreen::Get();
    deliveries.push_back(std::move(callback));
}

void SimulationScheduler::Advance(double now) {
    for (const auto& change : due.TakeDue(now)) change();
    std::vector<std::function<void()>> batch;
    batch.swap(deliveries);
    if (batch.empty()) return;
    if (!worker) {
        for (const auto& callback : batch) {
            try {
                callback();
            } catch (const std::exception& error) {
                engine::Log::Error(std::string("ad network event handler failed: ") + error.what());
            }
        }
        return;
    }
    // One job per callback, so one that throws is logged by the worker and the rest still run.
    for (auto& callback : batch) worker->Post(std::move(callback));
    std::promise<void> delivered;
    std::future<void> done = delivered.get_future();
    worker->Post([&delivered] { delivered.set_value(); });
    done.wait();
}

}  // namespace sdk::ads
