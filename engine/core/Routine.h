// Timed routines: coroutines that wait scaled or real seconds, a frame, the end of the frame, or a condition.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// What a suspended routine waits for; the scheduler resumes it when the wait is over.
struct RoutineWait {
    enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double seconds = 0.0;             // for the timed kinds: how long, measured from the co_await
    std::function<bool()> condition;  // for Until
};

// The return type of a routine: `Routine Blink() { co_await WaitForSeconds(0.5f); ... }`.
// A Routine does nothing until a component starts it; the component's scheduler then owns the frame.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Gives the coroutine frame to the scheduler.
    [[nodiscard]] Handle Release() { return std::exchange(handle, {}); }
    [[nodiscard]] bool IsValid() const { return static_cast<bool>(handle); }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of scaled time (stops while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
}
// Waits the given seconds of unscaled (real) time; goes on while the time scale is 0.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
// Resumes in the next frame, after the every-frame callbacks.
inline detail::WaitAwaiter WaitForNextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0.0, {}}}; }
// Resumes in the first frame in which the condition holds (checked once per frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0, std::move(condition)}};
}

}  // namespace engine
