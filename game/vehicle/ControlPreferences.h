// The player's tuning of the driving controls: steering sensitivity, the wheel's dead zone, tilt steering on or
// off, its sensitivity and its rest angle. Each lives under a key of its own in the key/value store, so the stored profile keeps
// its format and an older release simply never reads them.
#pragma once

#include <array>

#include "engine/core/Event.h"

namespace engine {
class KeyValueStore;
}

namespace game {

enum class ControlSetting { SteerSensitivity = 0, WheelDeadZone = 1, TiltSensitivity = 2, TiltCentre = 3, TiltSteering = 4 };

// One value per setting; the defaults leave the controls exactly as they drive without any tuning.
struct ControlTuning {
    std::array<float, 5> values{1.0f, 0.0f, 1.0f, 0.0f, 0.0f};

    [[nodiscard]] float Get(ControlSetting setting) const { return values[static_cast<size_t>(setting)]; }
    void Set(ControlSetting setting, float value) { values[static_cast<size_t>(setting)] = value; }
    [[nodiscard]] float SteerSensitivity() const { return Get(ControlSetting::SteerSensitivity); }
    [[nodiscard]] float WheelDeadZone() const { return Get(ControlSetting::WheelDeadZone); }  // degrees of wheel turn
    [[nodiscard]] float TiltSensitivity() const { return Get(ControlSetting::TiltSensitivity); }
    [[nodiscard]] float TiltCentre() const { return Get(ControlSetting::TiltCentre); }  // degrees of roll
    // Tilting steers too (stored as 1, off as 0); the vehicle settings may also switch it on for every player.
    [[nodiscard]] bool TiltOn() const { return Get(ControlSetting::TiltSteering) >= 0.5f; }
};

class ControlPreferences {
public:
    struct Range {
        const char* key;  // its key in the key/value store
        float minimum;
        float maximum;
        float fallback;  // the default: today's feel
    };
    [[nodiscard]] static const Range& RangeOf(ControlSetting setting);
    static constexpr std::array<ControlSetting, 5> kAll{ControlSetting::SteerSensitivity, ControlSetting::WheelDeadZone,
                                                        ControlSetting::TiltSensitivity, ControlSetting::TiltCentre,
                                                        ControlSetting::TiltSteering};

    // The stored value, within its range. Nothing stored (or a store that cannot be read) gives the default; a
    // value that is not a number gives the default and one log line; one out of range is clamped with one line (each
    // wrong value is told once per run).
    [[nodiscard]] static float Read(const engine::KeyValueStore& store, ControlSetting setting);
    [[nodiscard]] static ControlTuning Load(const engine::KeyValueStore& store);
    // Clamps `value` to its range, stores it and raises Changed with what was stored.
    static void Write(engine::KeyValueStore& store, ControlSetting setting, float value);
    // Clamps `value` and raises Changed with it, storing nothing: a slider being dragged applies each move at
    // once and stores where it ends (a durable write a frame would stall the drag). Returns the clamped value.
    static float Apply(ControlSetting setting, float value);

    // The store the game uses (KeyValueStore::Default()).
    [[nodiscard]] static ControlTuning Load();
    static void Write(ControlSetting setting, float value);

    // The first-run control chooser is shown once per store: this key says it has been.
    static constexpr const char* kChooserShownKey = "Controls.ChooserShown";
    [[nodiscard]] static bool ChooserShown(const engine::KeyValueStore& store);
    static void MarkChooserShown(engine::KeyValueStore& store);
    [[nodiscard]] static bool ChooserShown();
    static void MarkChooserShown();

    // Raised on the main thread after each Write, so the open level's controls apply the value at once.
    static engine::Event<ControlSetting, float> Changed;
};

}  // namespace game
