// One named, typed parameter of an analytics event: text, 64-bit integer or double, as the analytics SDK takes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

struct AnalyticsParameter {
    std::string name;
    using Value = std::variant<std::string, std::int64_t, double>;
    Value value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

}  // namespace sdk
