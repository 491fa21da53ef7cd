// Worker-to-main-thread delivery that stops when its owner goes.
#include "sdk/core/MainThreadHandoff.h"

#include "engine/core/Engine.h"

namespace sdk {

std::shared_ptr<MainThreadHandoff> MainThreadHandoff::ForCurrentEngine() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return nullptr;
    return std::make_shared<MainThreadHandoff>(current->GetMainThreadQueue());
}

MainThreadHandoff::MainThreadHandoff(engine::MainThreadQueue& target) : queue(&target) {}

void MainThreadHandoff::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex);
    if (closed) return;
    // The queue outlives every component of its engine (scenes are destroyed first), and the owner closes
    // this handoff in its OnDestroy, so a post never reaches a queue that is gone.
    queue->Post([self = shared_from_this(), work = std::move(work)] {
        if (!self->IsClosed()) work();
    });
}

void MainThreadHandoff::Close() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
}

bool MainThreadHandoff::IsClosed() const {
    std::lock_guard<std::mutex> lock(mutex);
    return closed;
}

}  // namespace sdk
