// The shortest decimal text that reads back as the same number, as a .NET or Java number prints by default
// ("0.004", "30", "0.012000000104308128"). Where to_chars for floating values is missing (older libc++), this
// stays portable.
#pragma once

#include <string>

namespace sdk {

[[nodiscard]] std::string ShortestDecimal(double value);
// At single precision: 0.1f gives "0.1", not the digits of its double widening.
[[nodiscard]] std::string ShortestDecimal(float value);

}  // namespace sdk
