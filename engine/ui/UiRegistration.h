// Registers the interface component types (with their prefab fields), the font and sprite resource loaders,
// and the overlay that draws the canvases.
#pragma once

namespace engine {

// Safe to call more than once. Types: RectTransform, Canvas, CanvasScaler, CanvasGroup, Image (UiImage), Text, Button,
// Slider, EventTrigger.
void RegisterUiComponents();

}  // namespace engine
