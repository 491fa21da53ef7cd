// One named, typed parameter of an analytics event: text, 64-bit integer or double, as the analytics SDK takes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

}  // namespace sdk
