// UiImage meshes: simple, nine-sliced and filled quads in local units, mapped to the screen.
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Turns an image into textured quads: the picture whole, cut in nine, or cut down to a fill
// amount. BuildMesh chooses the rectangle and the builder from the image type, and the builders
// pair corner positions in local units with matching texture coordinates for AddLocalQuad. Places
// in the picture are fractions from the bottom left, which Sprite::UvAt converts; without a sprite
// the fractions serve directly, with v flipped. No result is kept here, so each BuildMesh call
// works from the current fields.
constexpr float kPi = 3.14159265358979f;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -90 becomes
    // 270.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Where a ray from `centre` at `degrees` leaves the rectangle (0,0)..`size` (centre inside or on its edge).
glm::vec2 RectExit(glm::vec2 centre, float degrees, glm::vec2 size) {
    const glm::vec2 d(std::cos(degrees * kPi / 180.0f), std::sin(degrees * kPi / 180.0f));
    // Distance along the ray to the side it heads for on one axis. A ray nearly parallel to that
    // axis's sides gets a huge distance, so the other axis decides.
    auto along = [](float from, float step, float extent) {
        if (step > 1e-6f) return (extent - from) / step;
        if (step < -1e-6f) return -from / step;
        return 1e30f;
    };
    // The nearer side is hit first. From (0.5, 0.5) at 0 degrees in a unit square, x gives 0.5 and
    // y gives 1e30, so the exit is (1, 0.5).
    const float t = std::min(along(centre.x, d.x, size.x), along(centre.y, d.y, size.y));
    // Clamping removes rounding overshoot, which would otherwise sample just outside the sprite.
    return glm::clamp(centre + d * t, glm::vec2(0.0f), size);
}

}  // namespace

void UiImage::DescribeFields(FieldList<UiImage>& f) {
    f.Field<Color>("color", &UiImage::color)
        .Field<bool>("raycastTarget", &UiImage::raycastTarget)
        .Field("sprite", &UiImage::sprite)
        .Field("imageType", &UiImage::type)  // "type" names the component in prefab files
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Field("fillCenter", &UiImage::fillCenter)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("fillClockwise", &UiImage::fillClockwise)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
}

float UiImage::SpriteUnitsPerPixel() const {
    float referencePixelsPerUnit = 100.0f;
    if (const Canvas* canvas = GetCanvas()) {
        if (const CanvasScaler* scaler = canvas->GetGameObject().GetComponent<CanvasScaler>()) {
            referencePixelsPerUnit = scaler->referencePixelsPerUnit;
        }
    }
    const float pixelsPerUnit = sprite ? sprite->pixelsPerUnit : 100.0f;
    // With a reference of 100, a sprite of 200 pixels per unit gives 0.5, so 64 sprite pixels span
    // 32 units. A value of zero or less counts as one unit per pixel.
    return pixelsPerUnit > 0.0f ? referencePixelsPerUnit / pixelsPerUnit : 1.0f;
}

void UiImage::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (!sprite || !rect) return;
    // Bringing the anchors together first removes any stretch with the parent, so that sizeDelta
    // alone gives the size.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = sprite->GetSize() * SpriteUnitsPerPixel();
}

UiRect UiImage::DrawnRect() const {
    // Callers must have checked that there is a RectTransform, as BuildMesh does; it is used here
    // without a test.
    const RectTransform* rectTransform = GetRectTransform();
    UiRect r = rectTransform->GetRect();
    if (!preserveAspect || !sprite || sprite->rect.w <= 0.0f || r.height <= 0.0f || r.width <= 0.0f) return r;
    // Shrink one side to the sprite's proportions, keeping the pivot where it is.
    const float spriteRatio = sprite->rect.z / sprite->rect.w;
    const glm::vec2 pivot = rectTransform->pivot;
    // A 2:1 sprite in a 100 by 100 rectangle is the wider of the two, so the height drops to 50;
    // with pivot.y 0.5 the bottom edge moves up by 25.
    if (spriteRatio > r.width / r.height) {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

// The same fractions choose both the position and the texture coordinates, so a partial quad crops
// the picture instead of squeezing it.
void UiImage::AddFractionQuad(UiMesh& mesh, const UiRect& rect, glm::vec2 from, glm::vec2 to, const Color& c) const {
    auto local = [&](float fx, float fy) { return glm::vec2(rect.x + fx * rect.width, rect.y + fy * rect.height); };
    auto uv = [&](float fx, float fy) { return sprite ? sprite->UvAt({fx, fy}) : glm::vec2(fx, 1.0f - fy); };
    AddLocalQuad(mesh, {local(from.x, from.y), local(from.x, to.y), local(to.x, to.y), local(to.x, from.y)},
                 {uv(from.x, from.y), uv(from.x, to.y), uv(to.x, to.y), uv(to.x, from.y)}, c,
                 sprite ? sprite->texture : nullptr);
}

void UiImage::BuildMesh(UiMesh& mesh, float alpha) const {
    if (!GetRectTransform()) return;
    const Color c = VertexColor(alpha);
    const UiRect rect = DrawnRect();
    if (rect.width == 0.0f || rect.height == 0.0f) return;
    switch (type) {
        // Slicing takes the full rectangle rather than the drawn one, so preserveAspect does not
        // shape a sliced image.
        case Type::Sliced: BuildSliced(mesh, GetRectTransform()->GetRect(), c); return;
        case Type::Filled: BuildFilled(mesh, rect, c); return;
        case Type::Simple:
        case Type::Tiled: AddFractionQuad(mesh, rect, {0, 0}, {1, 1}, c); return;
    }
}

void UiImage::BuildSliced(UiMesh& mesh, const UiRect& rect, const Color& c) const {
    // Without a border there is no centre to leave out, so the whole picture is stretched and
    // fillCenter is not consulted.
    if (!sprite || sprite->border == glm::vec4(0.0f)) {
        AddFractionQuad(mesh, rect, {0, 0}, {1, 1}, c);
        return;
    }
    // Border widths in local units; when the rectangle is smaller than both borders they shrink together.
    const float units = SpriteUnitsPerPixel() / std::max(pixelsPerUnitMultiplier, 1e-4f);
    glm::vec4 border = sprite->border * units;  // left, bottom, right, top
    const float horizontal = border.x + border.z, vertical = border.y + border.w;
    // Borders of 30 and 10 in a width of 20 are both halved, to 15 and 5, which leaves the middle
    // column empty. Both use the sum taken before shrinking, which keeps their proportion.
    if (horizontal > std::abs(rect.width) && horizontal > 0.0f) {
        border.x *= std::abs(rect.width) / horizontal;
        border.z *= std::abs(rect.width) / horizontal;
    }
    if (vertical > std::abs(rect.height) && vertical > 0.0f) {
        border.y *= std::abs(rect.height) / vertical;
        border.w *= std::abs(rect.height) / vertical;
    }
    const float xs[4] = {rect.x, rect.x + border.x, rect.x + rect.width - border.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + border.y, rect.y + rect.height - border.w, rect.y + rect.height};
    const glm::vec2 size = sprite->GetSize();
    // The texture is cut by the sprite's own border in pixels, not the scaled one, so corners show
    // their complete art even when drawn smaller. A border of 8 on a sprite 32 wide cuts at 0.25.
    const float us[4] = {0.0f, sprite->border.x / size.x, 1.0f - sprite->border.z / size.x, 1.0f};
    const float vs[4] = {0.0f, sprite->border.y / size.y, 1.0f - sprite->border.w / size.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            // A zero border or a fully shrunk middle leaves cells without area; they add no quad.
            if (xs[column + 1] - xs[column] == 0.0f || ys[row + 1] - ys[row] == 0.0f) continue;
            auto uv = [&](int i, int j) { return sprite->UvAt({us[i], vs[j]}); };
            AddLocalQuad(mesh,
                         {glm::vec2(xs[column], ys[row]), glm::vec2(xs[column], ys[row + 1]),
                          glm::vec2(xs[column + 1], ys[row + 1]), glm::vec2(xs[column + 1], ys[row])},
                         {uv(column, row), uv(column, row + 1), uv(column + 1, row + 1), uv(column + 1, row)}, c,
                         sprite->texture);
        }
    }
}

void UiImage::BuildFilled(UiMesh& mesh, const UiRect& rect, const Color& c) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right here and from the top in the vertical case; any other
            // value fills from the left or the bottom. An amount of 0.25 from the right covers
            // fractions 0.75 to 1.
            if (fillOrigin == 1) {
                AddFractionQuad(mesh, rect, {1.0f - amount, 0.0f}, {1.0f, 1.0f}, c);
            } else {
                AddFractionQuad(mesh, rect, {0.0f, 0.0f}, {amount, 1.0f}, c);
            }
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1) {
                AddFractionQuad(mesh, rect, {0.0f, 1.0f - amount}, {1.0f, 1.0f}, c);
            } else {
                AddFractionQuad(mesh, rect, {0.0f, 0.0f}, {1.0f, amount}, c);
            }
            return;
        // The radial methods all come here, with an amount already known to be above zero, so the
        // sweep is never empty.
        default: BuildRadial(mesh, rect, c); return;
    }
}

void UiImage::BuildRadial(UiMesh& mesh, const UiRect& rect, const Color& c) const {
    // The fill turns about a centre through part of an angular range. Angles are measured in a fill space where
    // each quarter the fill turns through is a square, whatever the picture's proportions: an eighth of a
    // Radial360 fill ends at a corner, a quarter of a Radial180 fill at a corner, half a Radial90 fill at the
    // diagonal.
    const int origin = ((fillOrigin % 4) + 4) % 4;
    glm::vec2 centre(0.5f);
    glm::vec2 space(1.0f);  // fill space = picture fractions × space
    float low = 0.0f, range = 360.0f, start = 0.0f;
    if (fillMethod == FillMethod::Radial360) {
        // Both turning directions start from this same ray; only the sign of the sweep differs.
        start = -90.0f + 90.0f * static_cast<float>(origin);  // bottom, right, top, left
    } else if (fillMethod == FillMethod::Radial180) {
        // The centre is the middle of the bottom, left, top or right edge, and the low angle is
        // where the half turn facing into the picture begins: 0 to 180 from the bottom edge, -90
        // to 90 from the left.
        static const glm::vec2 centres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        static const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = centres[origin];
        low = lows[origin];
        range = 180.0f;
        // A half turn passes through two quarters side by side, so the space is two squares long
        // along the edge that holds the centre.
        space = (origin % 2 == 0) ? glm::vec2(2.0f, 1.0f) : glm::vec2(1.0f, 2.0f);
    } else {
        // Corners in the order bottom left, top left, top right, bottom right, each with the low
        // end of the quarter turn that faces into the picture.
        static const glm::vec2 centres[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        static const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = centres[origin];
        low = lows[origin];
        range = 90.0f;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    float sweep = range * amount;
    // A partial range is entered from its high end when turning clockwise: a Radial180 fill from
    // the bottom starts at 180 and heads for 0.
    if (fillMethod != FillMethod::Radial360) start = fillClockwise ? low + range : low;
    if (fillClockwise) sweep = -sweep;  // clockwise turns toward smaller angles (y up)

    // Boundary points in the order of the sweep: where it starts, the square's corners it passes, where it ends.
    struct Stop {
        // Degrees turned since the start, positive in either direction, so one ascending sort
        // serves both.
        float offset;
        glm::vec2 point;
    };
    // The tables hold picture fractions, so the centre must be moved into fill space before any
    // ray is cast: (0.5, 0) becomes (1, 0) for a half turn from the bottom.
    centre *= space;
    std::vector<Stop> stops{{0.0f, RectExit(centre, start, space)}};
    const glm::vec2 corners[4] = {{0, 0}, {0, space.y}, space, {space.x, 0}};
    for (const glm::vec2& corner : corners) {
        const glm::vec2 toCorner = corner - centre;
        // A Radial90 centre is itself a corner, and that corner has no direction to measure.
        if (glm::dot(toCorner, toCorner) < 1e-8f) continue;
        const float angle = std::atan2(toCorner.y, toCorner.x) * 180.0f / kPi;
        // Take a clockwise Radial360 from the bottom at amount 0.25: start is -90 and sweep -90.
        // The bottom left corner at -135 has offset 45 and is kept; the top left at 135 has offset
        // 135 and is left out.
        const float offset = sweep >= 0.0f ? Wrap360(angle - start) : Wrap360(start - angle);
        // The margin drops corners that coincide with the start or the end, which are added
        // separately and would give triangles without area.
        if (offset > 1e-4f && offset < std::abs(sweep) - 1e-4f) stops.push_back({offset, corner});
    }
    // The start stays first and the end is appended afterwards; only the corners between them need
    // sorting, since they were visited in a fixed order.
    std::sort(stops.begin() + 1, stops.end(), [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
    stops.push_back({std::abs(sweep), RectExit(centre, start + sweep, space)});

    auto local = [&](glm::vec2 p) {
        const glm::vec2 f = p / space;
        return glm::vec2(rect.x + f.x * rect.width, rect.y + f.y * rect.height);
    };
    auto uv = [&](glm::vec2 p) { return sprite ? sprite->UvAt(p / space) : glm::vec2(p.x / space.x, 1.0f - p.y / space.y); };
    // Neighbouring stops share a triangle with the centre. A full Radial360 has its start, four
    // corners and its end, six stops in all, and so gives five triangles.
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const glm::vec2 a = stops[i].point, b = stops[i + 1].point;
        // A triangle of the fan, as a quad whose last vertex repeats.
        AddLocalQuad(mesh, {local(centre), local(a), local(b), local(b)}, {uv(centre), uv(a), uv(b), uv(b)}, c,
                     sprite ? sprite->texture : nullptr);
    }
}

}  // namespace engine
