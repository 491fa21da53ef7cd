// The accessibility panel's toggles.
#include "game/ui/AccessibilitySettings.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioController.h"
#include "game/core/AccessibilityPreferences.h"

namespace game {
namespace {

// Keeps three on/off buttons in step with AccessibilityPreferences, which holds the choices; the
// panel has no copy of its own. A toggle plays the click, reads the current choice and stores its
// opposite, but draws nothing itself. The pictures are redrawn by Refresh, which runs when the
// panel is enabled and on each Changed event while it stays enabled. ShowOnOff then makes one
// picture of a button active and the other inactive.
void ShowOnOff(engine::GameObject* button, bool on) {
    if (!button) return;
    engine::Transform& parent = button->GetTransform();
    if (!VELMORA_ASSERT(parent.GetChildCount() >= 2, "an accessibility button lacks its on and off pictures")) return;
    parent.GetChild(0)->GetGameObject().SetActive(on);
    parent.GetChild(1)->GetGameObject().SetActive(!on);
}

void Click() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
}

}  // namespace

AccessibilitySettings::AccessibilitySettings() {
    RegisterInvokable("ToggleLargeText", [this] { ToggleLargeText(); });
    RegisterInvokable("ToggleHaptics", [this] { ToggleHaptics(); });
    RegisterInvokable("ToggleReduceMotion", [this] { ToggleReduceMotion(); });
}

void AccessibilitySettings::DescribeFields(engine::FieldList<AccessibilitySettings>& fields) {
    fields.Field("btnLargeText", &AccessibilitySettings::btnLargeText)
        .Field("btnHaptics", &AccessibilitySettings::btnHaptics)
        .Field("btnReduceMotion", &AccessibilitySettings::btnReduceMotion);
}

void AccessibilitySettings::OnEnable() {
    // The subscription is made before the first Refresh, and its callback ignores the event's
    // argument: Refresh reads all three choices again, so one handler serves whichever of them
    // changed.
    changes = engine::Subscription(AccessibilityPreferences::Changed,
                                   [this](const AccessibilityPreferences&) { Refresh(); });
    Refresh();
}

// The callback holds a plain `this`, so the subscription must not outlast the enabled panel.
void AccessibilitySettings::OnDisable() { changes.Reset(); }

void AccessibilitySettings::ToggleLargeText() {
    Click();
    AccessibilityPreferences::SetLargeText(!AccessibilityPreferences::Current().largeText);
}

void AccessibilitySettings::ToggleHaptics() {
    Click();
    AccessibilityPreferences::SetHaptics(!AccessibilityPreferences::Current().haptics);
}

void AccessibilitySettings::ToggleReduceMotion() {
    Click();
    AccessibilityPreferences::SetReduceMotion(!AccessibilityPreferences::Current().reduceMotion);
}

void AccessibilitySettings::Refresh() {
    const AccessibilityPreferences& choices = AccessibilityPreferences::Current();
    ShowOnOff(btnLargeText.Get(), choices.largeText);
    ShowOnOff(btnHaptics.Get(), choices.haptics);
    ShowOnOff(btnReduceMotion.Get(), choices.reduceMotion);
}

}  // namespace game
