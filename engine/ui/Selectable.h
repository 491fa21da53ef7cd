// Base of widgets the player operates (Button, Slider): whether they are interactable, and the tint of their
// target graphic for the normal, pressed and disabled looks.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;

    static void DescribeFields(StructFieldList<ColorBlock>& f) {
        f.Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the graphic tinted for the state look; defaults to one on the same object
    ColorBlock colors;

    // The fields every selectable shares, for the DescribeFields of each widget type.
    template <typename T>
    static void DescribeSelectableFields(FieldList<T>& f) {
        f.template Field<bool>("interactable", &T::interactable)
            .template Field<Transition>("transition", &T::transition)
            .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
            .template Field<ColorBlock>("colors", &T::colors);
    }

    void Awake() override;
    void OnDisable() override;
    // Applies the look of the current state (after the frame's updates, so it shows what they decided).
    void LateUpdate() override;

    // interactable, and no canvas group above forbids interaction.
    [[nodiscard]] bool IsInteractable() const;
    // A pointer that went down on this widget is down and over it.
    [[nodiscard]] bool IsPressed() const;
    [[nodiscard]] SelectionState GetCurrentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void ApplyLook();

    bool isPointerDown = false;
    bool isPointerInside = false;
};

}  // namespace engine
