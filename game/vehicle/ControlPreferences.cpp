// Reading, clamping and writing the control tuning.
#include "game/vehicle/ControlPreferences.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Sensitivity bends the steering curve, so full lock stays in reach at every setting. The wheel turns 270
// degrees each way; a dead zone beyond 45 would leave too little travel. The rest angle covers how far a phone
// is held tipped while lying back or sitting sideways.
constexpr std::array<ControlPreferences::Range, 5> kRanges{{
    {"Controls.SteerSensitivity", 0.5f, 1.5f, 1.0f},
    {"Controls.WheelDeadZone", 0.0f, 45.0f, 0.0f},
    {"Controls.TiltSensitivity", 0.25f, 2.0f, 1.0f},
    {"Controls.TiltCentre", -60.0f, 60.0f, 0.0f},
    {"Controls.TiltSteering", 0.0f, 1.0f, 0.0f},
}};

std::optional<float> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The controls read the tuning each time they are enabled: a wrong value is told once, not at every read.
void WarnOnce(const std::string& key, const std::string& text, const std::string& line) {
    static std::set<std::string> told;
    if (told.insert(key + '\n' + text).second) engine::Log::Warning(line);
}

}  // namespace

engine::Event<ControlSetting, float> ControlPreferences::Changed;

const ControlPreferences::Range& ControlPreferences::RangeOf(ControlSetting setting) {
    return kRanges[static_cast<size_t>(setting)];
}

float ControlPreferences::Read(const engine::KeyValueStore& store, ControlSetting setting) {
    const Range& range = RangeOf(setting);
    engine::Result<std::optional<std::string>> stored = store.Read(range.key);
    if (!stored || !stored.Get()) return range.fallback;
    const std::string& text = *stored.Get();
    const std::optional<float> number = ParseNumber(text);
    if (!number) {
        WarnOnce(range.key, text, std::string("[ControlPreferences] ") + range.key + " holds \"" + text +
                                      "\", not a number; using " + std::to_string(range.fallback));
        return range.fallback;
    }
    const float clamped = std::clamp(*number, range.minimum, range.maximum);
    if (clamped != *number) {
        WarnOnce(range.key, text, std::string("[ControlPreferences] ") + range.key + " holds " + text + ", outside " +
                                      std::to_string(range.minimum) + ".." + std::to_string(range.maximum) + "; using " +
                                      std::to_string(clamped));
    }
    return clamped;
}

ControlTuning ControlPreferences::Load(const engine::KeyValueStore& store) {
    ControlTuning tuning;
    for (ControlSetting setting : kAll) tuning.Set(setting, Read(store, setting));
    return tuning;
}

namespace {

float Clamped(ControlSetting setting, float value) {
    const ControlPreferences::Range& range = ControlPreferences::RangeOf(setting);
    return std::isfinite(value) ? std::clamp(value, range.minimum, range.maximum) : range.fallback;
}

}  // namespace

void ControlPreferences::Write(engine::KeyValueStore& store, ControlSetting setting, float value) {
    const float clamped = Clamped(setting, value);
    (void)store.SetFloat(RangeOf(setting).key, clamped);  // a store that cannot be written says so itself; the level still applies it
    Changed.Raise(setting, clamped);
}

float ControlPreferences::Apply(ControlSetting setting, float value) {
    const float clamped = Clamped(setting, value);
    Changed.Raise(setting, clamped);
    return clamped;
}

ControlTuning ControlPreferences::Load() { return Load(engine::KeyValueStore::Default()); }

void ControlPreferences::Write(ControlSetting setting, float value) {
    Write(engine::KeyValueStore::Default(), setting, value);
}

}  // namespace game

namespace game {

bool ControlPreferences::ChooserShown(const engine::KeyValueStore& store) { return store.HasKey(kChooserShownKey); }

void ControlPreferences::MarkChooserShown(engine::KeyValueStore& store) { (void)store.SetInt(kChooserShownKey, 1); }

bool ControlPreferences::ChooserShown() { return ChooserShown(engine::KeyValueStore::Default()); }

void ControlPreferences::MarkChooserShown() { MarkChooserShown(engine::KeyValueStore::Default()); }

}  // namespace game
