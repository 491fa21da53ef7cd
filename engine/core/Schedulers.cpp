// Routine and delayed-call scheduling; lists are walked by index over a snapshot so callbacks can change them.
#include "engine/core/Schedulers.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/CallSafely.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Frame times are sums of floats; a wait that ends on a frame boundary must not slip a frame by rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Rethrowing lets the exception leave resume() and reach the CallSafely in Advance, which then
// marks the routine dead.
void Routine::promise_type::unhandled_exception() { throw; }

// The entries do not free their coroutine frames themselves, so whatever Compact has not yet
// destroyed is destroyed here.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries) {
        if (entry.handle) entry.handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine, std::string name, const TimeState& time) {
    // A routine without a coroutine gets the empty id and no entry.
    if (!routine.IsValid()) return {};
    Entry entry;
    entry.id = RoutineId{nextId++};
    entry.owner = &owner;
    entry.handle = routine.Release();
    entry.name = std::move(name);
    entries.push_back(std::move(entry));
    // An index, not a reference: the first run below may start more routines and make the vector
    // reallocate.
    const size_t index = entries.size() - 1;
    const RoutineId id = entries[index].id;
    Advance(index, time);
    // The routine has already run up to its first wait. If it finished, failed or was stopped on
    // the way, there is nothing left to stop and the caller gets an empty id.
    return entries[index].dead ? RoutineId{} : id;
}

std::string RoutineScheduler::Describe(const Entry& entry) {
    // The owner may be being destroyed by the routine that failed; until its removal it can still be named.
    const auto* owner = static_cast<const Component*>(RefTable::FindForRemoval(entry.owner.Id()));
    const std::string what = "routine '" + entry.name + "'";
    return owner ? DescribeMoment(*owner, what) : what;
}

void RoutineScheduler::Advance(size_t index, const TimeState& time) {
    // Nothing of the entry is held across the resume: the routine may start others and move the list. Its
    // index stays, since the list is only appended to until the walk's end.
    Routine::Handle handle = entries[index].handle;  // not const: resume() is not const in every library
    // Keeps a nested walk from resuming this routine again, and Compact from destroying a frame
    // that is still executing.
    entries[index].running = true;
    const bool returned = CallSafely([&] { return Describe(entries[index]); }, [&] { handle.resume(); });
    // Fetched only now, as the resume may have moved the entries.
    Entry& entry = entries[index];
    entry.running = false;
    // Dead may have been set during the run, by the routine stopping itself or its owner's
    // routines. The frame is not destroyed here; Compact does that.
    if (!returned || handle.done() || entry.dead) {
        entry.dead = true;
        return;
    }
    RecordWait(entry, time);
}

void RoutineScheduler::RecordWait(Entry& entry, const TimeState& time) {
    RoutineWait& wait = entry.handle.promise().wait;
    entry.kind = wait.kind;
    entry.suspendedFrame = time.frameCount;
    switch (wait.kind) {
        // The delay becomes a fixed moment on the matching clock: 0.5 seconds requested at time
        // 10.0 gives 10.5. The real-time case uses the unscaled clock instead.
        case RoutineWait::Kind::ScaledSeconds: entry.resumeAt = time.time + wait.seconds; break;
        case RoutineWait::Kind::RealSeconds: entry.resumeAt = time.unscaledTime + wait.seconds; break;
        case RoutineWait::Kind::Until: entry.condition = std::move(wait.condition); break;
        default: break;
    }
    // Reset, so the next suspension does not start out with this wait's values.
    wait = RoutineWait{};
}

// Stopping only sets a mark, so it can be called from inside a walk or from the routine itself. An
// unknown id matches nothing.
void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& entry : entries) {
        if (entry.id.value == id.value) entry.dead = true;
    }
}

void RoutineScheduler::StopNamed(const Component& owner, const std::string& name) {
    for (Entry& entry : entries) {
        if (entry.owner.Get() == &owner && entry.name == name) entry.dead = true;
    }
}

// An entry whose owner handle already reads null does not match here; the resume walks mark such
// entries dead when they reach them.
void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : entries) {
        if (entry.owner.Get() == &owner) entry.dead = true;
    }
}

void RoutineScheduler::ResumeDue(const TimeState& time) {
    // Routines started during the walk are appended behind count and are first considered in the
    // next one.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (entry.dead || entry.running) continue;
        if (!entry.owner) {
            entry.dead = true;
            continue;
        }
        bool due = false;
        switch (entry.kind) {
            // With resumeAt 10.5 and a summed time of 10.4999995, the epsilon lifts the time to
            // 10.5000005 and the wait ends in this frame rather than the next.
            case RoutineWait::Kind::ScaledSeconds: due = time.time + kTimeEpsilon >= entry.resumeAt; break;
            case RoutineWait::Kind::RealSeconds: due = time.unscaledTime + kTimeEpsilon >= entry.resumeAt; break;
            case RoutineWait::Kind::NextFrame:
            // A routine suspended in frame 7 is due from frame 8, even if this walk runs again or
            // later within frame 7.
            case RoutineWait::Kind::None: due = time.frameCount > entry.suspendedFrame; break;
            // An Until wait without a condition is due at once.
            case RoutineWait::Kind::Until: due = !entry.condition || entry.condition(); break;
            case RoutineWait::Kind::EndOfFrame: break;
        }
        if (due) Advance(i, time);
    }
    // Done only after the walk, because Advance relies on indexes staying put.
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame(const TimeState& time) {
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        Entry& entry = entries[i];
        // The suspension frame is not checked, so an end-of-frame wait recorded in frame 7 can end
        // in frame 7. Each entry is visited once, so a routine that waits for it again resumes in
        // a later walk.
        if (entry.dead || entry.running || entry.kind != RoutineWait::Kind::EndOfFrame) continue;
        if (!entry.owner) {
            entry.dead = true;
            continue;
        }
        Advance(i, time);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    auto keep = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // A dead entry that is still running is kept, and a later Compact destroys it.
        if (it->dead && !it->running) {
            if (it->handle) it->handle.destroy();
            it->handle = {};
            continue;
        }
        // Survivors slide down in order: for A, dead B, C, the frame of B is destroyed, C moves to
        // slot 1 and the tail is erased. The check avoids moving an entry onto itself.
        if (keep != it) *keep = std::move(*it);
        ++keep;
    }
    entries.erase(keep, entries.end());
}

int RoutineScheduler::ActiveCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.dead; }));
}

void InvokeScheduler::Schedule(Component& owner, std::string name, double fireAt, double repeatSeconds) {
    // Names are not made unique: scheduling the same one twice fires it twice, and Cancel removes
    // both. A fireAt is a moment on the scaled clock, not a delay.
    entries.push_back({Ref<Component>(&owner), std::move(name), fireAt, repeatSeconds, false});
}

void InvokeScheduler::Cancel(const Component& owner, const std::string& name) {
    for (Entry& entry : entries) {
        if (entry.owner.Get() == &owner && entry.name == name) entry.dead = true;
    }
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (Entry& entry : entries) {
        if (entry.owner.Get() == &owner) entry.dead = true;
    }
}

// A one-time call is marked dead before it runs, so from inside that call it no longer counts as
// scheduled.
bool InvokeScheduler::IsScheduled(const Component& owner, const std::string& name) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return !e.dead && e.owner.Get() == &owner && e.name == name;
    });
}

void InvokeScheduler::FireDue(const TimeState& time) {
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].dead || time.time + kTimeEpsilon < entries[i].fireAt) continue;
        Component* owner = entries[i].owner.Get();
        if (!owner) {
            entries[i].dead = true;
            continue;
        }
        // Copied, because the call may schedule more and move the entries.
        const std::string name = entries[i].name;
        if (entries[i].repeatSeconds > 0.0) {
            // Counted from the planned time, not from now, so late frames add no drift. An entry
            // fires once per walk: due at 1.0 every 0.5 and reached at 2.2, it fires, and the
            // moments 1.5 and 2.0 follow in the next two walks.
            entries[i].fireAt += entries[i].repeatSeconds;
        } else {
            // Settled before the call, so the operation can schedule itself again, or cancel a
            // repeating call, without being overwritten afterwards.
            entries[i].dead = true;
        }
        const std::function<void()>* found = owner->FindInvokable(name);
        // An unknown name is passed over in silence. A repeating entry stays and looks the name up
        // again each time.
        if (!found) continue;
        const std::function<void()> operation = *found;  // a copy: the call may register more operations
        // The owner outlives the call: removal waits for the frame's end.
        CallSafely([&] { return DescribeMoment(*owner, "delayed call '" + name + "'"); }, operation);
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.dead; }), entries.end());
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex);
    pending.push_back(std::move(work));
}

void MainThreadQueue::RunAll() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Only the swap happens under the lock. The tasks run without it, so they may Post without
        // deadlock, and what they post waits for the next RunAll.
        batch.swap(pending);
    }
    for (auto& work : batch) CallSafely([] { return std::string("main-thread task"); }, work);
}

// Has to come before the work is handed to another thread; otherwise AwaitPromises could see a
// zero count and return early.
void MainThreadQueue::Promise() {
    std::lock_guard<std::mutex> lock(mutex);
    ++promised;
}

void MainThreadQueue::Fulfil() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An unmatched call returns here, so the count does not go below zero.
        if (!VELMORA_ASSERT(promised > 0, "a result is fulfilled only once, after its promise")) return;
        --promised;
    }
    // Notified after the lock is released, so a woken waiter can take the mutex straight away.
    fulfilled.notify_all();
}

void MainThreadQueue::AwaitPromises() {
    std::unique_lock<std::mutex> lock(mutex);
    // Returns at once when nothing is promised, and the condition guards against spurious
    // wake-ups. It waits for the count only: tasks already posted still need RunAll.
    fulfilled.wait(lock, [this] { return promised == 0; });
}

// Looks at posted work only, so it can be true while promises are still open.
bool MainThreadQueue::IsEmpty() const {
    std::lock_guard<std::mutex> lock(mutex);
    return pending.empty();
}

}  // namespace engine
