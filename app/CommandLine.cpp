// Flag parsing and the help text.
#include "app/CommandLine.h"

#include <charconv>

namespace app {

// Flags keep the order in which they were added, and HelpText lists them that way.
void CommandLine::Add(std::string name, std::string valueName, std::string help, Handler handler) {
    flags.push_back({std::move(name), std::move(valueName), std::move(help), std::move(handler)});
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) const {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return Parse(arguments, error);
}

// Each handler runs as its argument is read, and parsing stops at the first error. Values set by
// earlier flags stay set, so the caller should not use the options after a failure.
bool CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error) const {
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasInlineValue = false;
        if (name.rfind("--", 0) != 0) {
            error = "unexpected argument '" + name + "' (flags start with --; try --help)";
            return false;
        }
        // Only the first '=' splits, so "--set=a=b" gives the flag "--set" and the value "a=b".
        if (const size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& candidate : flags) {
            // The search does not stop at a match, so of two flags with the same name the one
            // added last is used.
            if (candidate.name == name) flag = &candidate;
        }
        if (!flag) {
            error = "unknown flag '" + name + "' (try --help)";
            return false;
        }
        // The separate marker also catches "--headless=", whose value is empty.
        if (flag->valueName.empty() && hasInlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (!flag->valueName.empty() && !hasInlineValue) {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value: " + name + " " + flag->valueName;
                return false;
            }
            // The next argument is taken as it stands, even if it starts with "--", and is skipped
            // by the loop.
            value = arguments[++i];
        }
        std::string reason;
        if (!flag->handler(value, reason)) {
            error = name + ": " + reason;
            return false;
        }
    }
    return true;
}

std::string CommandLine::HelpText(std::string_view program) const {
    std::string text = "usage: " + std::string(program) + " [flags]\n";
    for (const Flag& flag : flags) {
        std::string left = "  " + flag.name + (flag.valueName.empty() ? "" : " " + flag.valueName);
        // Help texts line up at column 26: "  --seconds S" has 13 characters and gets 13 spaces. A
        // longer left side gets two spaces instead.
        if (left.size() < 26) left.resize(26, ' ');
        else left += "  ";
        text += left + flag.help + "\n";
    }
    return text;
}

bool ParseInteger(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    // from_chars accepts neither leading spaces nor a plus sign, and it reports overflow and empty
    // text as failures. The end test refuses leftovers such as "60x", though `out` has been
    // written by then.
    auto [at, failure] = std::from_chars(text.data(), end, out);
    return failure == std::errc() && at == end;
}

}  // namespace app
