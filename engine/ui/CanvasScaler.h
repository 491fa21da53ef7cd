// How big a canvas's units are on screen: constant pixels, scaled with the screen against a reference
// resolution (matching its width, its height or a blend, as the level and garage screens set it), or constant
// physical size.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                        // ConstantPixelSize
    glm::vec2 referenceResolution{800.0f, 600.0f};  // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height; between them the scale is blended geometrically (in log space), so
    // 0.5 on a screen twice as wide as the reference and as high gives √2.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;  // sprites with this many pixels per unit map one pixel to one unit
    float defaultDpi = 96.0f;               // ConstantPhysicalSize: one unit is one pixel at this density

    static void DescribeFields(FieldList<CanvasScaler>& f);

    // Screen pixels per canvas unit on a screen of the given size and density.
    [[nodiscard]] float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;
};

}  // namespace engine
