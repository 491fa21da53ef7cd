// One row of the settings popup's Controls tab: a slider bound to one of the player's control settings, with
// the value it stands at written beside it. Moving the slider stores the value and the open level applies it at
// once; a change made elsewhere (the tilt's "centre") moves the slider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/vehicle/ControlPreferences.h"

namespace engine {
class Slider;
class Text;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class ControlSettingSlider : public engine::Component {
public:
    ControlSetting setting = ControlSetting::SteerSensitivity;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> valueText;  // may be unset

    static void DescribeFields(engine::FieldList<ControlSettingSlider>& fields);

    // Enabled (each time the tab shows): the slider takes the setting's range and its stored value, and starts
    // writing its moves; disabled: stops.
    void OnEnable() override;
    void OnDisable() override;

    // How the value reads beside the slider: sensitivities as a factor ("1.25"), angles in degrees ("-12°").
    [[nodiscard]] static std::string Format(ControlSetting setting, float value);

private:
    void Show(float value);
    int sliderListener = -1;
    engine::Subscription changes;
};

}  // namespace game
