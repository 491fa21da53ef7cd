// Canvas scale factors.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Registers the scaler's fields by name and turns its settings and the screen's size and density
// into one scale factor. Settings that would divide by zero fall back to 1.
void CanvasScaler::DescribeFields(FieldList<CanvasScaler>& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("defaultDpi", &CanvasScaler::defaultDpi);
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const {
    switch (uiScaleMode) {
        // The floor keeps the factor above zero, even for a zero or negative setting.
        case ScaleMode::ConstantPixelSize: return std::max(scaleFactor, 1e-4f);
        case ScaleMode::ConstantPhysicalSize: return dpi > 0.0f && defaultDpi > 0.0f ? dpi / defaultDpi : 1.0f;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // Both ratios must be positive, since the blend below takes their logarithms.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = screenWidth / referenceResolution.x;
    const float byHeight = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a reference of 800x600, a screen of 1600x2400 and match 0.5, the ratios 2 and 4 have
    // logs 1 and 2; the blend 1.5 gives about 2.83.
    return std::exp2(std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match);
}

}  // namespace engine
