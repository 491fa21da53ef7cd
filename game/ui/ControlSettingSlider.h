// One row of the settings popup's Controls tab: a slider bound to one of the player's control settings, with
// the value it stands at written beside it. The open level applies each move of the slider at once; the value is
// stored where the slider was left, when the row goes (the tab changes or the popup closes). A change made
// elsewhere (the tilt's "centre") moves the slider.
#pragma once

#include <optional>
#include <string>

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
    // applying its moves; disabled: stops, and stores the last move.
    void OnEnable() override;
    void OnDisable() override;

    // How the value reads beside the slider: sensitivities as a factor ("1.25"), angles in degrees ("-12°").
    [[nodiscard]] static std::string Format(ControlSetting setting, float value);

private:
    void Show(float value);
    int sliderListener = -1;
    engine::Subscription changes;
    std::optional<float> unstored;  // the last move, applied but not yet stored
};

}  // namespace game
