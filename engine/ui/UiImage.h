// An interface picture: a sprite (or a plain colour) drawn simple, nine-sliced, or partly filled
// (horizontally, vertically or radially, for progress bars, timers and pedal gauges). Prefabs name it
// "Image"; in C++ it is UiImage, apart from the renderer's pixel Image of screenshots.
#pragma once

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiImage : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };  // Tiled draws as Simple
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left,
    // 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about); Radial180 0 bottom, 1 left, 2 top,
    // 3 right (the edge it turns about); Radial360 0 bottom, 1 right, 2 top, 3 left (where the fill starts).

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;     // prefab field "imageType" ("type" names the component there)
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's proportions inside the rectangle
    bool fillCenter = true;       // Sliced: draw the middle part
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;      // 0..1
    bool fillClockwise = true;    // radial fills
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1.0f;  // Sliced: larger values make the border thinner

    static void DescribeFields(FieldList<UiImage>& f);

    void BuildMesh(UiMesh& mesh, float alpha) const override;
    // Sizes the rectangle to the sprite's pixels in canvas units.
    void SetNativeSize();

private:
    [[nodiscard]] float SpriteUnitsPerPixel() const;
    [[nodiscard]] UiRect DrawnRect() const;
    void AddFractionQuad(UiMesh& mesh, const UiRect& rect, glm::vec2 from, glm::vec2 to, const Color& c) const;
    void BuildSliced(UiMesh& mesh, const UiRect& rect, const Color& c) const;
    void BuildFilled(UiMesh& mesh, const UiRect& rect, const Color& c) const;
    void BuildRadial(UiMesh& mesh, const UiRect& rect, const Color& c) const;
};

}  // namespace engine
