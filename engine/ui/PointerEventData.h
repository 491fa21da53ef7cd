// What a pointer handler learns about one finger (or the mouse) and the widgets it presses, drags and hovers.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;  // the touch's fingerId (Input::kMouseFingerId for the mouse)
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};          // movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    // The topmost raycast target under the pointer this frame (null over nothing), and at the press.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPressRaycast;
    // The object that took the press (the first with a down or click handler, from the hit object upwards).
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;  // the hit object itself at the press
    // The object that receives drag events (the first with a drag handler), and whether a drag is under way.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Handlers of the potential-drag moment may clear this to drag from the first movement (sliders do).
    bool useDragThreshold = true;
    // Still true at the release when the press was not given up to a drag: the release may click.
    bool eligibleForClick = false;
    // The deepest hovered object, and every object from it up that received an enter.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // Set by a handler to stop the event bubbling on (unused by the built-in widgets).
    bool used = false;
};

}  // namespace engine
