// The player's accessibility choices: larger text, haptics, reduced motion. Each lives under a key of its own
// in the key/value store (never in the profile, so an older build simply ignores them) and is applied the
// moment it changes, so an open level or garage follows at once.
#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace engine {
class KeyValueStore;
}

namespace game {

struct AccessibilityPreferences {
    static constexpr std::string_view kLargeTextKey = "Access.LargeText";
    static constexpr std::string_view kHapticsKey = "Access.Haptics";
    static constexpr std::string_view kReduceMotionKey = "Access.ReduceMotion";
    // How much larger every label draws with larger text on.
    static constexpr float kLargeTextScale = 1.25f;

    bool largeText = false;
    bool haptics = true;
    // No opening camera sweep, and the camera stays behind the car when it reverses.
    bool reduceMotion = false;

    [[nodiscard]] float TextScale() const { return largeText ? kLargeTextScale : 1.0f; }
    bool operator==(const AccessibilityPreferences&) const = default;

    // The choices of this run: the defaults until Load, then what was stored or set since.
    [[nodiscard]] static const AccessibilityPreferences& Current();
    // Reads the choices from `store` (a missing key is its default; a value other than 0 or 1 is the default
    // and one log line) and applies them: text size and vibration. The start of a run calls it.
    static void Load(engine::KeyValueStore& store);
    static void Load();
    // Each stores the choice in the default store, applies it and raises Changed when it differs.
    static void SetLargeText(bool on);
    static void SetHaptics(bool on);
    static void SetReduceMotion(bool on);

    // Raised on the main thread after a choice changed (by Load or a Set), with the new choices.
    static engine::Event<const AccessibilityPreferences&> Changed;
};

}  // namespace game
