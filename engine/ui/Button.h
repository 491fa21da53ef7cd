// A push button: a click (release over the button that took the press) runs onClick while it is
// interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Runs in the input step of the frame the click completes; handlers may do anything a frame allows.
    UiEvent<> onClick;

    Button() { onClick.name = "Button.onClick"; }
    static void DescribeFields(FieldList<Button>& f);

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks from code (keyboard shortcuts, tools), with the same conditions as a touch.
    void Press();
};

}  // namespace engine
