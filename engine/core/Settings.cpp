// Settings lookup: command line over environment over file. Values are never logged (some are keys).
#include "engine/core/Settings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct SettingsState {
    std::map<std::string, std::string, std::less<>> file;
    std::map<std::string, std::string, std::less<>> overrides;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
            Flatten(*it, key, out);
        } else if (it->is_string()) {
            out[key] = it->get<std::string>();
        } else {
            out[key] = it->dump();
        }
    }
}

std::optional<std::string> Lookup(std::string_view key) {
    SettingsState& state = State();
    if (auto it = state.overrides.find(key); it != state.overrides.end()) return it->second;
    std::string variable = "VELMORA_" + std::string(key);
    for (char& c : variable) {
        if (c == '.') c = '_';
    }
    if (const char* fromEnvironment = std::getenv(variable.c_str())) return std::string(fromEnvironment);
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
        nlohmann::json document = nlohmann::json::parse(stream);
        if (!document.is_object()) throw std::runtime_error("the top level must be an object");
        State().file.clear();
        Flatten(document, "", State().file);
        return true;
    } catch (const std::exception& error) {
        Log::Error("settings file " + file + " is malformed: " + error.what());
        return false;
    }
}

void Settings::Override(std::string key, std::string value) { State().overrides[std::move(key)] = std::move(value); }

void Settings::Clear() {
    State().file.clear();
    State().overrides.clear();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    auto value = Lookup(key);
    return value ? *value : std::string(fallback);
}

double Settings::GetNumber(std::string_view key, double fallback) {
    auto value = Lookup(key);
    if (!value) return fallback;
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    if (end == value->c_str()) {
        Log::Warning("setting '" + std::string(key) + "' is not a number; using its default");
        return fallback;
    }
    return number;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    auto value = Lookup(key);
    if (!value) return fallback;
    if (*value == "true" || *value == "1") return true;
    if (*value == "false" || *value == "0") return false;
    Log::Warning("setting '" + std::string(key) + "' is not true/false; using its default");
    return fallback;
}

bool Settings::Has(std::string_view key) { return Lookup(key).has_value(); }

}  // namespace engine
