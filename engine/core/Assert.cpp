// The assertion hook and the capture that tests use to expect a caught misuse.
#include "engine/core/Assert.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Sends a failed assertion to one of two places: the innermost live capture on the calling thread
// or, without one, the process-wide hook, which logs an error line unless another was installed.
void DefaultHook(std::string_view condition, std::string_view message, const char* file, int line) {
    Log::Error("Assertion failed: " + std::string(message) + " (" + std::string(condition) + ") at " + file + ":" +
               std::to_string(line));
}

std::atomic<AssertHook>& CurrentHook() {
    static std::atomic<AssertHook> hook{&DefaultHook};
    return hook;
}

thread_local AssertCapture* activeCapture = nullptr;

}  // namespace

AssertHook SetAssertHook(AssertHook hook) { return CurrentHook().exchange(hook ? hook : &DefaultHook); }

void ReportAssertFailure(std::string_view condition, std::string_view message, const char* file, int line) {
    if (activeCapture) {
        ++activeCapture->count;
        activeCapture->text.append(message).append(" (").append(condition).append(")\n");
        // A captured failure ends here, so the hook does not see it.
        return;
    }
    CurrentHook().load()(condition, message, file, line);
}

// Captures nest as a stack through outer, so they must be destroyed in reverse order of
// construction.
AssertCapture::AssertCapture() : outer(activeCapture) { activeCapture = this; }

AssertCapture::~AssertCapture() { activeCapture = outer; }

}  // namespace engine
