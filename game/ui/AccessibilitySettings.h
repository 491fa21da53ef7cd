// The settings popup's accessibility panel: larger text, vibration and reduced motion, each an on/off button
// that stores the choice and applies it at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class AccessibilitySettings : public engine::Component {
public:
    // Each button's child 0 is its "on" picture and child 1 its "off" picture.
    engine::Ref<engine::GameObject> btnLargeText;
    engine::Ref<engine::GameObject> btnHaptics;
    engine::Ref<engine::GameObject> btnReduceMotion;

    // The toggles are invokable by name, for the buttons' bindings.
    AccessibilitySettings();
    static void DescribeFields(engine::FieldList<AccessibilitySettings>& fields);

    // Shown: the pictures show the stored choices and follow every later change.
    void OnEnable() override;
    void OnDisable() override;

    void ToggleLargeText();
    void ToggleHaptics();
    void ToggleReduceMotion();

private:
    void Refresh();
    engine::Subscription changes;
};

}  // namespace game
