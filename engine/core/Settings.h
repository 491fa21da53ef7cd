// The game's settings: one JSON file under data/, overridden by the environment and the command line.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class Settings {
public:
    // Objects nested deeper than this in a settings file are refused (the file is then not used at all).
    static constexpr int MaxDepth = 64;

    // Reads the settings file (a flat or nested JSON object; nested keys read as "a.b"). Missing or malformed
    // files log a line and leave the defaults the callers pass.
    static bool Load(const std::string& file);
    // An override from the command line; environment variables VELMORA_<key> (dots as underscores) win over the
    // file, overrides over both.
    static void Override(std::string key, std::string value);
    // The same from "key=value" text (the executable's --set flag); fails without '=' or with an empty key.
    [[nodiscard]] static Status OverrideFrom(std::string_view assignment);
    static void Clear();

    // A text value as written; a non-text value of the file reads as its JSON text ("[...]", "3", "null").
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view fallback = {});
    // For values that name something (a store key): non-empty text only. An empty or non-text value is refused
    // with one error line (the first time) and `fallback` is used, as it is when the key is missing.
    [[nodiscard]] static std::string GetNonEmptyText(std::string_view key, std::string_view fallback);
    [[nodiscard]] static double GetNumber(std::string_view key, double fallback = 0.0);
    [[nodiscard]] static bool GetBool(std::string_view key, bool fallback = false);
    [[nodiscard]] static bool Has(std::string_view key);
};

}  // namespace engine
