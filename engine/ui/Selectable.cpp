// Selectable state and its colour-tint look.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Tracks whether a pointer is down and inside, derives a state from that and from interactability,
// and tints the target graphic to match. Pointer handlers change a flag and apply the look at
// once. LateUpdate applies it again, which catches changes that come without a pointer event, such
// as interactable being cleared.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

// Forgets the pointer, so a widget disabled in mid-press does not come back pressed. White is
// neutral in the tint product and restores the graphic's own colour.
void Selectable::OnDisable() {
    isPointerDown = false;
    isPointerInside = false;
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(Color::White());
}

void Selectable::LateUpdate() { ApplyLook(); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowInteraction(GetGameObject()); }

bool Selectable::IsPressed() const { return IsActiveAndEnabled() && isPointerDown && isPointerInside; }

Selectable::SelectionState Selectable::GetCurrentState() const {
    // The checks run by priority: a disabled widget under a finger looks disabled, and a pressed
    // one, which is also hovered, looks pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyLook() {
    Graphic* graphic = targetGraphic.Get();
    // With Transition::None the tint is left as it stands, not reset to white.
    if (!graphic || transition != Transition::ColorTint) return;
    Color tint = colors.normalColor;
    switch (GetCurrentState()) {
        case SelectionState::Disabled: tint = colors.disabledColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Normal: break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha as well as the colour channels.
    graphic->SetTint({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Selectable::OnPointerDown(PointerEventData&) {
    isPointerDown = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    isPointerDown = false;
    ApplyLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside = true;
    ApplyLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside = false;
    ApplyLook();
}

}  // namespace engine
