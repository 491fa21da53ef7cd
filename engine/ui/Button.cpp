// Buttons.
#include "engine/ui/Button.h"

namespace engine {

void Button::DescribeFields(FieldList<Button>& f) {
    DescribeSelectableFields(f);
    f.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Checked here, not in OnPointerClick, so a disabled or non-interactable button also ignores
    // presses from code.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
