// A slider: a value between minValue and maxValue shown by a fill rectangle and a handle, changed by
// pressing or dragging along its track, or from code (tweens of slider values call SetValue).
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // The fill stretches across its parent up to the value; the handle sits at the value inside its parent,
    // and that parent (else the fill's parent) is the track a press or drag is measured along.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Runs with the new value whenever it changes through SetValue, a press or a drag.
    UiEvent<float> onValueChanged;

    Slider() { onValueChanged.name = "Slider.onValueChanged"; }
    static void DescribeFields(FieldList<Slider>& f);

    [[nodiscard]] float GetValue() const { return value; }
    // Clamps (and rounds, with wholeNumbers); runs onValueChanged when the value changed.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    [[nodiscard]] float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    [[nodiscard]] float Clamp(float raw) const;
    [[nodiscard]] RectTransform* Track() const;
    [[nodiscard]] bool MayDrag() const { return IsActiveAndEnabled() && IsInteractable(); }
    void Set(float newValue, bool notify);
    void UpdateVisuals();
    void FollowPointer(const glm::vec2& screen);

    float value = 0.0f;
    glm::vec2 grabOffset{0.0f};  // where on the handle the pointer took it, so it does not jump to the centre
};

}  // namespace engine
