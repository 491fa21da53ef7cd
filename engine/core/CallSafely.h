// The one guard between the engine and game code: component moments, routines, delayed calls, main-thread
// tasks, tickers (tweens), interface events. Whatever a call throws becomes one error line; nothing escapes.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;

// Writes the guard's line: "<what> failed: <reason>".
void LogCallFailure(std::string_view what, std::string_view reason);
// "<moment> of <type> on '<object>'", naming a component's moment in that line.
[[nodiscard]] std::string DescribeMoment(const Component& component, std::string_view moment);

// Runs `call`. A throw of any kind is logged under the name `describe()` returns and goes no further;
// `describe` runs only then, so the common path builds no strings. True when the call returned normally.
template <typename Describe, typename Call>
bool CallSafely(Describe&& describe, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& error) {
        LogCallFailure(describe(), error.what());
    } catch (...) {
        LogCallFailure(describe(), "unknown exception");
    }
    return false;
}

// A component's moment: "Update of Thrower on 'Bad' failed: boom".
template <typename Call>
bool CallSafely(Component& component, const char* moment, Call&& call) {
    return CallSafely([&] { return DescribeMoment(component, moment); }, std::forward<Call>(call));
}

}  // namespace engine
