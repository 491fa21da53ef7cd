// Log output: one line per message, thread-safe, to stderr unless a sink is installed.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Sends each message through Write, which filters it and passes it to the sink or stderr under one
// mutex. That mutex also guards the sink, the minimum level and the text LogCapture collects. The
// function-local statics are built on first use, so other static initialisers can log.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(LogMutex());
    // Debug lines skip the level check, since Log::Debug has its own gate: with the minimum at
    // Error, a warning is dropped but an enabled debug line still appears.
    if (level < MinimumLevel() && level != LogLevel::Debug) return;
    if (CurrentSink()) {
        // The lock is held during the call, so a sink must not log or change the sink itself.
        CurrentSink()(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Debug(bool enabled, std::string_view tag, std::string_view message) {
    if (!enabled) return;
    std::string line;
    // The 3 covers '[', ']' and the space.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    Write(LogLevel::Debug, line);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(LogMutex());
    MinimumLevel() = level;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// The sink holds `this`, so nested captures must end in reverse order, or a dead one would be
// restored.
LogCapture::LogCapture() {
    previous = Log::SetSink([this](LogLevel, std::string_view line) {
        text += line;
        text += '\n';
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

// Lines may arrive from worker threads while a test polls: read under the lock the sink writes under.
bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(LogMutex());
    return text.find(fragment) != std::string::npos;
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(LogMutex());
    int count = 0;
    // Matches do not overlap: "aa" is counted twice in "aaaa", at 0 and 2.
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + fragment.size())) {
        ++count;
    }
    return count;
}

}  // namespace engine
