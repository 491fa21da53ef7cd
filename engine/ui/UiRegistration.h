// Registers the interface component types (with their prefab fields) and the font resource loader.
#pragma once

namespace engine {

// Safe to call more than once. Types: RectTransform, Canvas, CanvasScaler, CanvasGroup, Image (UiImage), Text, Button,
// Slider, EventTrigger.
void RegisterUiComponents();

}  // namespace engine
