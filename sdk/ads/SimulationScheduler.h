// A simulated network's clock and delivery. Its state changes fall due at times of the simulation's clock and
// run on the main thread; the callbacks they raise go to the network's delivery thread (a worker, as the real
// SDK uses, or the main thread), a batch per frame. The main thread waits for a worker's batch, so a simulated
// run is the same every time while the receivers still see their callbacks arrive off the main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "sdk/ads/TestAdScreen.h"
#include "sdk/ads/TimedCalls.h"

namespace sdk {
class WorkerThread;
}

namespace sdk::ads {

class SimulationScheduler : public AdSimulationClient {
public:
    // `workerThread` false delivers on the main thread, as a network with its own dispatcher or a build
    // without threads does.
    explicit SimulationScheduler(bool workerThread);
    ~SimulationScheduler() override;
    SimulationScheduler(const SimulationScheduler&) = delete;
    SimulationScheduler& operator=(const SimulationScheduler&) = delete;

    // Runs `onMain` on the main thread once `seconds` of the simulation's clock have passed.
    void After(double seconds, std::function<void()> onMain);
    // Hands a callback to the delivery thread at the end of the current (or the next) advance.
    void Deliver(std::function<void()> callback);
    void Advance(double now) override;

private:
    TimedCalls due;
    std::vector<std::function<void()>> deliveries;
    std::unique_ptr<WorkerThread> worker;
};

}  // namespace sdk::ads
