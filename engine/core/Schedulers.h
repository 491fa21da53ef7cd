// The engine's routine and delayed-call schedulers, and the queue that brings work back to the main thread.
#pragma once

#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; returns an empty id if it finished without waiting.
    RoutineId Start(Component& owner, Routine routine, std::string name, const TimeState& time);
    void Stop(RoutineId id);
    void StopNamed(const Component& owner, const std::string& name);
    void StopAll(const Component& owner);
    // Frame step 6: timed, next-frame and condition waits that are over resume, in start order.
    void ResumeDue(const TimeState& time);
    // Frame step 9: end-of-frame waits resume.
    void ResumeEndOfFrame(const TimeState& time);
    [[nodiscard]] int ActiveCount() const;

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        std::string name;
        RoutineWait::Kind kind = RoutineWait::Kind::None;
        double resumeAt = 0.0;
        std::int64_t suspendedFrame = 0;
        std::function<bool()> condition;
        bool running = false;
        bool dead = false;
    };
    // Resumes entries[index] and records its next wait; a throw inside the routine ends it with a log line.
    void Advance(size_t index, const TimeState& time);
    [[nodiscard]] static std::string Describe(const Entry& entry);
    void RecordWait(Entry& entry, const TimeState& time);
    void Compact();

    std::vector<Entry> entries;
    unsigned long long nextId = 1;
};

class InvokeScheduler {
public:
    void Schedule(Component& owner, std::string name, double fireAt, double repeatSeconds);
    void Cancel(const Component& owner, const std::string& name);
    void CancelAll(const Component& owner);
    [[nodiscard]] bool IsScheduled(const Component& owner, const std::string& name) const;
    // Frame step 6: due calls fire in the order they were scheduled; one whose owner is being destroyed is dropped.
    void FireDue(const TimeState& time);

private:
    struct Entry {
        Ref<Component> owner;
        std::string name;
        double fireAt = 0.0;
        double repeatSeconds = 0.0;
        bool dead = false;
    };
    std::vector<Entry> entries;
};

// Other threads post work here; the engine runs it on the main thread at the start of the next frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    void RunAll();
    [[nodiscard]] bool IsEmpty() const;

    // A computation handed to another thread promises its result here (Promise on the main thread, Fulfil from
    // any thread once the result is posted). A fixed-time driver (RunFrames, a headless run) awaits the promises
    // before each frame, so the result lands on the same frame every run; a real-time frame never waits.
    void Promise();
    void Fulfil();
    void AwaitPromises();

private:
    mutable std::mutex mutex;
    std::condition_variable fulfilled;
    std::vector<std::function<void()>> pending;
    int promised = 0;
};

}  // namespace engine
