// The game's settings: one JSON file under data/, overridden by the environment and the command line.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
public:
    // Reads the settings file (a flat or nested JSON object; nested keys read as "a.b"). Missing or malformed
    // files log a line and leave the defaults the callers pass.
    static bool Load(const std::string& file);
    // A command-line override (--set key=value); environment variables VELMORA_<key> (dots as underscores) win
    // over the file, command-line overrides over both.
    static void Override(std::string key, std::string value);
    static void Clear();

    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view fallback = {});
    [[nodiscard]] static double GetNumber(std::string_view key, double fallback = 0.0);
    [[nodiscard]] static bool GetBool(std::string_view key, bool fallback = false);
    [[nodiscard]] static bool Has(std::string_view key);
};

}  // namespace engine
