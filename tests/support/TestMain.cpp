// The main of every test binary: a failed assertion or an error line the test did not capture fails the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace {

void FailOnAssert(std::string_view condition, std::string_view message, const char* file, int line) {
    ADD_FAILURE_AT(file, line) << "assertion failed: " << message << " (" << condition << ")";
}

// Error lines are faults unless the test collects them with a LogCapture (which replaces this sink) and
// checks them; every line still reaches stderr so a failing test shows its log.
void TestSink(engine::LogLevel level, std::string_view line) {
    std::fprintf(stderr, "[%s] %.*s\n", level == engine::LogLevel::Error ? "error" : "log",
                 static_cast<int>(line.size()), line.data());
    if (level == engine::LogLevel::Error) {
        ADD_FAILURE() << "unexpected error logged: " << line;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::SetAssertHook(&FailOnAssert);
    engine::Log::SetSink(&TestSink);
    return RUN_ALL_TESTS();
}
