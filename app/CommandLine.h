// The executable's command line: named flags with or without a value, each applied by its own handler, so
// later layers (the game) can add their flags next to the engine's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class CommandLine {
public:
    // Applies a flag's value (empty for a flag without one); false with `error` set when the value is wrong.
    using Handler = std::function<bool(const std::string& value, std::string& error)>;

    // `valueName` empty: the flag takes no value. A flag given several times calls its handler each time.
    void Add(std::string name, std::string valueName, std::string help, Handler handler);

    // Parses argv[1..]; "--flag VALUE" and "--flag=VALUE" both work. False with `error` set (naming the flag)
    // on an unknown flag, a missing value, a stray argument or a handler's refusal.
    [[nodiscard]] bool Parse(int argc, const char* const* argv, std::string& error) const;
    [[nodiscard]] bool Parse(const std::vector<std::string>& arguments, std::string& error) const;
    // "usage" followed by one line per flag.
    [[nodiscard]] std::string HelpText(std::string_view program) const;

private:
    struct Flag {
        std::string name;
        std::string valueName;
        std::string help;
        Handler handler;
    };
    std::vector<Flag> flags;
};

// A whole decimal integer, nothing before or after it (a flag's value).
[[nodiscard]] bool ParseInteger(const std::string& text, int& out);

}  // namespace app
