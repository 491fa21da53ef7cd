// An interface element's rectangle, laid out inside its parent's rectangle by anchors, pivot and size, as
// common engines do. It lives beside the object's Transform and drives the Transform's local x and y:
//   size          = parent size × (anchorMax − anchorMin) + sizeDelta
//   local x, y    = anchor reference point + anchoredPosition, where the reference point is the point of the
//                   anchor rectangle at the pivot's fraction, relative to the parent's pivot.
// Moving the Transform directly (tweens of local position) moves the anchored position with it; resizing the
// parent keeps the anchored position, so a widget anchored to a corner stays in that corner.
#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};      // fraction of this rectangle that sits at the anchored position
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void DescribeFields(FieldList<RectTransform>& f);

    // The pivot's offset from the anchor reference point.
    [[nodiscard]] glm::vec2 GetAnchoredPosition();
    void SetAnchoredPosition(const glm::vec2& position);

    // This rectangle in its own local units, relative to the pivot.
    [[nodiscard]] UiRect GetRect() const;
    [[nodiscard]] glm::vec2 GetSize() const { return GetRect().Size(); }
    // The parent's rectangle, or an empty one at the origin without a parent rectangle.
    [[nodiscard]] UiRect GetParentRect() const;
    [[nodiscard]] RectTransform* GetParentRectTransform() const;

    // Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<glm::vec3, 4> GetWorldCorners() const;
    [[nodiscard]] glm::vec2 GetWorldCenter() const;
    // The screen point in this rectangle's local units; false when the element is scaled to nothing.
    [[nodiscard]] bool ScreenToLocal(const glm::vec2& screen, glm::vec2& local) const;
    // Whether the screen point falls inside this rectangle (rotation and scale included).
    [[nodiscard]] bool ContainsScreenPoint(const glm::vec2& screen) const;

    // Writes the Transform's local x and y from the layout (after taking in any direct move of the Transform).
    // Canvases call it top-down before input and before drawing; accessors call it for their own element.
    void Sync();
    // A canvas places its own root element; the layout leaves it alone.
    void SetDrivenByCanvas(bool driven) { drivenByCanvas = driven; }

private:
    [[nodiscard]] glm::vec2 AnchorReferencePoint() const;

    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 lastWritten{0.0f};
    bool synced = false;  // until the first sync the Transform's x and y are not ours
    bool drivenByCanvas = false;
};

}  // namespace engine
