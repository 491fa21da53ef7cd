// Brings SDK completions that arrive on worker threads back to the main thread, through the engine's
// main-thread queue, for as long as the component that asked is alive.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace engine {
class MainThreadQueue;
}

namespace sdk {

class MainThreadHandoff : public std::enable_shared_from_this<MainThreadHandoff> {
public:
    // Main thread: a handoff into the running engine's queue (null when no engine runs).
    [[nodiscard]] static std::shared_ptr<MainThreadHandoff> ForCurrentEngine();
    explicit MainThreadHandoff(engine::MainThreadQueue& queue);

    // Any thread: `work` runs on the main thread at the start of a later frame, unless Close() came first.
    void Post(std::function<void()> work);
    // Main thread: from now on nothing posted runs, including work already queued. The owner calls it when it
    // goes, so no completion reaches a destroyed component.
    void Close();
    [[nodiscard]] bool IsClosed() const;

private:
    mutable std::mutex mutex;
    engine::MainThreadQueue* queue;
    bool closed = false;
};

}  // namespace sdk
