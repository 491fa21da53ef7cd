// A remote configuration value as the service gives it: its text, and that text read as a 64-bit integer or a
// boolean with the real service's rules, which refuse rather than guess:
//  - integer: optional white space, an optional sign and decimal digits only ("30", " -7 ", "+5"); a fraction
//    ("2.5"), an exponent, a hex prefix, other characters, an empty text or a value outside 64 bits fail;
//  - boolean: "1", "true", "t", "yes", "y", "on" read as true and "0", "false", "f", "no", "n", "off" and the
//    empty text as false, in any letter case; anything else fails;
//  - a key the service knows nothing of (no default, no fetched value) reads as "", 0 and false.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace sdk {

// Where a value came from: nowhere (the static value), the registered defaults, or the activated fetch.
enum class ValueSource { StaticValue = 0, DefaultValue = 1, RemoteValue = 2 };

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source);

    [[nodiscard]] const std::string& StringValue() const { return text; }
    [[nodiscard]] engine::Result<std::int64_t> LongValue() const;
    [[nodiscard]] engine::Result<bool> BooleanValue() const;
    [[nodiscard]] ValueSource Source() const { return source; }

private:
    std::string text;
    ValueSource source = ValueSource::StaticValue;
};

}  // namespace sdk
