// Settings lookup: command line over environment over file. Values are never logged (some are keys).
#include "engine/core/Settings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Answers each lookup from three layers: overrides, then environment variables, then the flattened
// settings file. Load fills the file layer and Override the override layer, while the environment
// is read afresh on each lookup. All the getters go through Lookup and get text, which they
// convert themselves, so a bad value shows up when it is read and not when it is loaded. The
// layers sit in one shared state without a lock, and GetNonEmptyText writes to it too.
struct Value {
    std::string text;
    bool isText = true;  // false for a file value that was a number, a boolean, null, an array or an object
};

// The transparent std::less<> lets Lookup search with a string_view without building a
// std::string.
struct SettingsState {
    std::map<std::string, Value, std::less<>> file;
    std::map<std::string, std::string, std::less<>> overrides;
    std::set<std::string, std::less<>> refused;  // keys already reported by GetNonEmptyText
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// The parser bounds the depth, so this recursion is bounded too.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, Value, std::less<>>& out) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        // {"a":{"b":1}} is stored as "a.b" with the text "1". A key that is itself written "a.b"
        // lands on the same entry, and the one visited later wins.
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
            Flatten(*it, key, out);
        } else if (it->is_string()) {
            out[key] = Value{it->get<std::string>(), true};
        } else {
            // Numbers and booleans become their JSON text ("3", "true"), which GetNumber and
            // GetBool then parse like text from the other layers.
            out[key] = Value{it->dump(), false};
        }
    }
}

std::optional<Value> Lookup(std::string_view key) {
    SettingsState& state = State();
    if (auto it = state.overrides.find(key); it != state.overrides.end()) return Value{it->second, true};
    // "audio.volume" is looked up as VELMORA_audio_volume: the case is kept, and "a.b" and "a_b"
    // share one variable.
    std::string variable = "VELMORA_" + std::string(key);
    for (char& c : variable) {
        if (c == '.') c = '_';
    }
    // A variable that is set but empty still hides the file's value.
    if (const char* fromEnvironment = std::getenv(variable.c_str())) return Value{fromEnvironment, true};
    if (auto it = state.file.find(key); it != state.file.end()) return it->second;
    return std::nullopt;
}

}  // namespace

bool Settings::Load(const std::string& file) {
    std::ifstream stream(file);
    if (!stream) {
        Log::Warning("settings file " + file + " not found; using defaults");
        return false;
    }
    try {
        // Refused while parsing, before a deep tree exists: flattening or dumping one would recurse as deep.
        const auto bounded = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Throwing ends the parse at once; returning false would only drop this value and read
            // on.
            if (depth > MaxDepth) throw std::runtime_error("nested deeper than " + std::to_string(MaxDepth) + " levels");
            return true;
        };
        nlohmann::json document = nlohmann::json::parse(stream, bounded);
        if (!document.is_object()) throw std::runtime_error("the top level must be an object");
        SettingsState& state = State();
        // Cleared only after the document has parsed and proved to be an object, so a refused file
        // leaves the earlier values in place.
        state.file.clear();
        state.refused.clear();
        Flatten(document, "", state.file);
        return true;
    } catch (const std::exception& error) {
        Log::Error("settings file " + file + " is malformed: " + error.what());
        return false;
    }
}

void Settings::Override(std::string key, std::string value) {
    // Lets a bad new value be reported again; this must come before the key is moved from.
    State().refused.erase(key);
    State().overrides[std::move(key)] = std::move(value);
}

Status Settings::OverrideFrom(std::string_view assignment) {
    // Only the first '=' splits: "a=b=c" sets "a" to "b=c", and "a=" sets an empty value.
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) return Error{"expected key=value, got '" + std::string(assignment) + "'", {}};
    if (equals == 0) return Error{"expected key=value, the key is empty", {}};
    Override(std::string(assignment.substr(0, equals)), std::string(assignment.substr(equals + 1)));
    return Success();
}

void Settings::Clear() {
    State().file.clear();
    State().overrides.clear();
    State().refused.clear();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    auto value = Lookup(key);
    return value ? value->text : std::string(fallback);
}

std::string Settings::GetNonEmptyText(std::string_view key, std::string_view fallback) {
    auto value = Lookup(key);
    if (!value) return std::string(fallback);
    // A 3 in the file is refused here, while "3" from an override or the environment counts as
    // text.
    if (value->isText && !value->text.empty()) return value->text;
    if (State().refused.emplace(key).second) {
        Log::Error("setting '" + std::string(key) + "' must be non-empty text; using '" + std::string(fallback) + "'");
    }
    return std::string(fallback);
}

double Settings::GetNumber(std::string_view key, double fallback) {
    auto value = Lookup(key);
    if (!value) return fallback;
    char* end = nullptr;
    const double number = std::strtod(value->text.c_str(), &end);
    // strtod leaves end at the start only when nothing converts, as with "true" or empty text;
    // "1.5s" reads as 1.5.
    if (end == value->text.c_str()) {
        Log::Warning("setting '" + std::string(key) + "' is not a number; using its default");
        return fallback;
    }
    return number;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    auto value = Lookup(key);
    if (!value) return fallback;
    // The match is exact, so "True" or "yes" logs the warning and gives the fallback.
    if (value->text == "true" || value->text == "1") return true;
    if (value->text == "false" || value->text == "0") return false;
    Log::Warning("setting '" + std::string(key) + "' is not true/false; using its default");
    return fallback;
}

// True for an empty override and for a null in the file as well, since both are stored values.
bool Settings::Has(std::string_view key) { return Lookup(key).has_value(); }

}  // namespace engine
