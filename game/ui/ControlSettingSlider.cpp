// Binding a slider to a control setting.
#include "game/ui/ControlSettingSlider.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// Ties one slider to one control setting for as long as the row is enabled. OnEnable loads the
// stored value into the slider and then listens both ways: to the slider's moves, which go to
// ControlPreferences::Apply, and to ControlPreferences::Changed, which moves the slider. The
// latest move waits in `unstored` until OnDisable writes it, so a drag does not write at each
// step.
void ControlSettingSlider::DescribeFields(engine::FieldList<ControlSettingSlider>& fields) {
    fields.Field("setting", &ControlSettingSlider::setting)
        .Field("slider", &ControlSettingSlider::slider)
        .Field("valueText", &ControlSettingSlider::valueText);
}

void ControlSettingSlider::OnEnable() {
    engine::Slider* bar = slider.Get();
    if (!bar) return;
    const ControlPreferences::Range& range = ControlPreferences::RangeOf(setting);
    bar->minValue = range.minimum;
    bar->maxValue = range.maximum;
    bar->wholeNumbers = false;
    const float stored = ControlPreferences::Load().Get(setting);
    // Set silently and before the listener is added, so showing the stored value does not count as
    // a move by the player.
    bar->SetValueWithoutNotify(stored);
    Show(stored);
    sliderListener = bar->onValueChanged.AddListener([this](float value) { unstored = ControlPreferences::Apply(setting, value); });
    changes = engine::Subscription(ControlPreferences::Changed, [this](ControlSetting changed, float value) {
        if (changed != setting) return;
        // Stored elsewhere (the tilt's "centre"), or about to be marked unstored again by this slider's own move.
        unstored.reset();
        // Without notification, or the slider's listener would apply the value again and mark it
        // unstored.
        if (engine::Slider* moved = slider.Get()) moved->SetValueWithoutNotify(value);
        Show(value);
    });
}

void ControlSettingSlider::OnDisable() {
    if (engine::Slider* bar = slider.Get(); bar && sliderListener >= 0) bar->onValueChanged.RemoveListener(sliderListener);
    sliderListener = -1;
    // Dropped before the write, so this row no longer reacts to anything the write may announce.
    changes.Reset();
    if (unstored) ControlPreferences::Write(setting, *unstored);
    unstored.reset();
}

std::string ControlSettingSlider::Format(ControlSetting setting, float value) {
    char text[32];
    if (setting == ControlSetting::SteerSensitivity || setting == ControlSetting::TiltSensitivity) {
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    } else {
        // Whole degrees: no player holds a phone or turns the wheel finer than that.
        const long degrees = std::lround(value);
        std::snprintf(text, sizeof text, "%ld\u00b0", degrees);
    }
    return text;
}

void ControlSettingSlider::Show(float value) {
    if (engine::Text* label = valueText.Get()) label->text = Format(setting, value);
}

}  // namespace game
