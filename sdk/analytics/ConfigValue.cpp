// The service's text-to-integer and text-to-boolean rules.
#include "sdk/analytics/ConfigValue.h"

#include <cctype>
#include <limits>

namespace sdk {

namespace {

// Reads a configuration text strictly as an integer or a boolean and returns an error where the
// text does not fit. Both readers answer a static value first, with 0 or false, so its text is
// never parsed. LongValue trims white space at both ends, while BooleanValue only folds letter
// case, so " true" with a leading space is refused.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

ConfigValue::ConfigValue(std::string value, ValueSource origin) : text(std::move(value)), source(origin) {}

engine::Result<std::int64_t> ConfigValue::LongValue() const {
    if (source == ValueSource::StaticValue) return std::int64_t{0};
    size_t at = 0;
    const size_t end = [this] {
        size_t last = text.size();
        while (last > 0 && IsSpace(text[last - 1])) --last;
        return last;
    }();
    while (at < end && IsSpace(text[at])) ++at;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Catches blank text and a lone sign alike.
    if (at == end) return engine::Error{"\"" + text + "\" is not an integer", std::nullopt};
    // Accumulated as a negative number, whose range is one larger, so the minimum reads too.
    std::int64_t value = 0;
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    for (size_t i = at; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return engine::Error{"\"" + text + "\" is not an integer", i};
        const int digit = c - '0';
        // Checked before multiplying, since signed overflow is undefined. At -922337203685477580 a
        // next digit 8 passes and gives exactly the minimum, while 9 makes the limit
        // -922337203685477579 and fails.
        if (value < (minimum + digit) / 10) return engine::Error{"\"" + text + "\" is outside 64 bits", i};
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus must be
        // refused before the negation.
        if (value == minimum) return engine::Error{"\"" + text + "\" is outside 64 bits", std::nullopt};
        value = -value;
    }
    return value;
}

engine::Result<bool> ConfigValue::BooleanValue() const {
    if (source == ValueSource::StaticValue) return false;
    const std::string lower = Lower(text);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"}) {
        if (lower == yes) return true;
    }
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""}) {
        if (lower == no) return false;
    }
    return engine::Error{"\"" + text + "\" is not a boolean", std::nullopt};
}

}  // namespace sdk
