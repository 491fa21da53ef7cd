// Logging with levels; debug lines carry a bracketed source tag and are gated by the caller's logDebug flag.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // A debug line is written only when the component's logDebug flag is on: "[Tag] message".
    static void Debug(bool enabled, std::string_view tag, std::string_view message);

    // Lines below this level are dropped (default Info; debug lines pass their own gate first).
    static void SetMinimumLevel(LogLevel level);
    // Replaces the output (default: stderr). Returns the previous sink so tests can restore it.
    static Sink SetSink(Sink sink);
};

// Collects log lines while alive; tests use it to assert on what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] int Count(std::string_view fragment) const;
    [[nodiscard]] const std::string& Text() const { return text; }

private:
    std::string text;
    Log::Sink previous;
};

}  // namespace engine
