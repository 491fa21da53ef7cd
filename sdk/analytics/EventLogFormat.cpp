// JSON lines of the event log.
#include "sdk/analytics/EventLogFormat.h"

#include <nlohmann/json.hpp>

namespace sdk {

// Turns an event into one compact JSON line and reads such a line back, refusing the whole line
// rather than returning a partial event. In ToLine the type a parameter holds decides its JSON
// type, and FromLine recovers it from there, so the two must change together. Keys are looked up
// by name, so their order in the line does not matter.
std::string EventLogFormat::ToLine(const AnalyticsEvent& event) {
    nlohmann::json params = nlohmann::json::array();
    for (const AnalyticsParameter& parameter : event.parameters) {
        nlohmann::json value;
        std::visit([&value](const auto& held) { value = held; }, parameter.value);
        // Pairs that each begin with a string make nlohmann build an object here, not a nested
        // array.
        params.push_back({{"name", parameter.name}, {"value", std::move(value)}});
    }
    nlohmann::json line = {
        {"time", event.timeMicros}, {"sdk", ToString(event.origin)}, {"name", event.name}, {"params", std::move(params)}};
    // Invalid UTF-8 in a caller's text is replaced rather than refused: the event is still worth keeping.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

engine::Result<AnalyticsEvent> EventLogFormat::FromLine(std::string_view line) {
    // The false turns off exceptions: malformed text comes back as a discarded value, tested next.
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return engine::Error{"not a JSON object", std::nullopt};
    AnalyticsEvent event;
    const auto time = parsed.find("time");
    const auto sdkName = parsed.find("sdk");
    const auto name = parsed.find("name");
    const auto params = parsed.find("params");
    if (time == parsed.end() || !time->is_number_integer()) return engine::Error{"no integer \"time\"", std::nullopt};
    if (sdkName == parsed.end() || !sdkName->is_string() || !ParseEventOrigin(sdkName->get<std::string>(), event.origin)) {
        return engine::Error{"no known \"sdk\"", std::nullopt};
    }
    if (name == parsed.end() || !name->is_string()) return engine::Error{"no text \"name\"", std::nullopt};
    if (params == parsed.end() || !params->is_array()) return engine::Error{"no \"params\" list", std::nullopt};
    event.timeMicros = time->get<std::int64_t>();
    event.name = name->get<std::string>();
    for (const nlohmann::json& entry : *params) {
        // On an entry that is not an object, find returns end(), so looking up before the
        // is_object test does no harm.
        const auto entryName = entry.find("name");
        const auto value = entry.find("value");
        if (!entry.is_object() || entryName == entry.end() || !entryName->is_string() || value == entry.end()) {
            return engine::Error{"a parameter without name or value", std::nullopt};
        }
        AnalyticsParameter parameter{entryName->get<std::string>(), std::string()};
        if (value->is_string()) {
            parameter.value = value->get<std::string>();
        } else if (value->is_number_integer()) {
            parameter.value = value->get<std::int64_t>();
        } else if (value->is_number_float()) {
            // The written form decides: 3 was taken as an integer above, 3.0 arrives here.
            parameter.value = value->get<double>();
        } else {
            // A boolean, null or nested value rejects the whole event, not just this parameter.
            return engine::Error{"parameter \"" + parameter.name + "\" is not text or a number", std::nullopt};
        }
        event.parameters.push_back(std::move(parameter));
    }
    return event;
}

}  // namespace sdk
