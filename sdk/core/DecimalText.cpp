// Shortest round-trip decimal text.
#include "sdk/core/DecimalText.h"

#include <cstdio>
#include <cstdlib>

namespace sdk {

// Raises the precision until the text reads back as the same number: 17 significant digits suffice
// for a double and 9 for a float, so 0.1f, read back as a float, stops at "0.1".
std::string ShortestDecimal(double value) {
    char text[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::string ShortestDecimal(float value) {
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace sdk
