// Reading, storing and applying the accessibility choices.
#include "game/core/AccessibilityPreferences.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Holds one process-wide record of the accessibility choices and pushes it to the engine. Load and
// the three setters both end in Replace, which swaps the record, applies it and raises Changed if
// it differs. A setter first writes its flag to the default store, so the choice is there for a
// later Load.
AccessibilityPreferences& Mutable() {
    static AccessibilityPreferences current;
    return current;
}

// Stored as the integers 0 and 1; anything else is the default, said once.
bool ReadFlag(const engine::KeyValueStore& store, std::string_view key, bool fallback) {
    const engine::Result<std::optional<std::string>> stored = store.Read(key);
    // A failed read and a missing key both fall back without a log line; only a value that is
    // present but not 0 or 1 is reported.
    if (!stored.Ok() || !stored.Get()) return fallback;
    const std::string& value = *stored.Get();
    if (value == "1") return true;
    if (value == "0") return false;
    engine::Log::Error("[AccessibilityPreferences] " + std::string(key) + " holds \"" + value + "\", not 0 or 1; using " +
                       (fallback ? "on" : "off"));
    return fallback;
}

// Only text size and vibration are pushed to the engine; reduceMotion has to be picked up through
// Current or Changed.
void Apply(const AccessibilityPreferences& choices) {
    engine::Text::SetSizeScale(choices.TextScale());
    engine::Device::SetVibrationEnabled(choices.haptics);
}

void Replace(const AccessibilityPreferences& choices) {
    // Compared before the assignment, since afterwards the two would be equal and Changed would
    // never be raised. Apply runs even without a change, so a Load that finds only defaults still
    // sets the engine's text size and vibration.
    const bool changed = !(Mutable() == choices);
    Mutable() = choices;
    Apply(choices);
    if (changed) AccessibilityPreferences::Changed.Raise(Mutable());
}

void Store(bool AccessibilityPreferences::*flag, std::string_view key, bool on) {
    engine::KeyValueStore::Default().SetInt(key, on ? 1 : 0);
    // Works on a copy: setting the flag in the shared record itself would leave Replace no
    // difference to see, and no event.
    AccessibilityPreferences choices = Mutable();
    choices.*flag = on;
    Replace(choices);
}

}  // namespace

engine::Event<const AccessibilityPreferences&> AccessibilityPreferences::Changed;

const AccessibilityPreferences& AccessibilityPreferences::Current() { return Mutable(); }

// The record is replaced once, after all three reads, so listeners get at most one event per Load.
// The setters still write to the default store, even after a Load from another one.
void AccessibilityPreferences::Load(engine::KeyValueStore& store) {
    const AccessibilityPreferences defaults;
    AccessibilityPreferences choices;
    choices.largeText = ReadFlag(store, kLargeTextKey, defaults.largeText);
    choices.haptics = ReadFlag(store, kHapticsKey, defaults.haptics);
    choices.reduceMotion = ReadFlag(store, kReduceMotionKey, defaults.reduceMotion);
    Replace(choices);
}

void AccessibilityPreferences::Load() { Load(engine::KeyValueStore::Default()); }

void AccessibilityPreferences::SetLargeText(bool on) { Store(&AccessibilityPreferences::largeText, kLargeTextKey, on); }

void AccessibilityPreferences::SetHaptics(bool on) { Store(&AccessibilityPreferences::haptics, kHapticsKey, on); }

void AccessibilityPreferences::SetReduceMotion(bool on) {
    Store(&AccessibilityPreferences::reduceMotion, kReduceMotionKey, on);
}

}  // namespace game
