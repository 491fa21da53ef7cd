// Anchor layout and the mapping between screen points and an element's rectangle.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// Computes an element's rectangle from its parent's and keeps the Transform's x and y in step with
// it. Sizes are worked out afresh on each call by walking up the parents, while the position
// reaches the Transform only through Sync. Changed anchors or sizes therefore show in GetRect at
// once, but move the element at the next Sync. The point and corner methods combine GetRect with
// the Transform's matrix, so they rely on that Sync having run.
void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

RectTransform* RectTransform::GetParentRectTransform() const {
    const Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::GetParentRect() const {
    const RectTransform* parent = GetParentRectTransform();
    return parent ? parent->GetRect() : UiRect{};
}

UiRect RectTransform::GetRect() const {
    const glm::vec2 parentSize = GetParentRect().Size();
    // Anchors apart stretch with the parent: 0 to 1 in a 400 wide parent with sizeDelta −20 gives
    // 380. Equal anchors cancel the parent's part and leave sizeDelta as the size.
    const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReferencePoint() const {
    const UiRect parent = GetParentRect();
    // parent.Min() makes the point relative to the parent's pivot. In a 400 wide parent with pivot
    // 0.5, Min is −200, so both anchors at 1 give 200, its right edge.
    return parent.Min() + parent.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Sync() {
    if (drivenByCanvas) return;
    Transform& transform = GetTransform();
    const glm::vec3 local = transform.GetLocalPosition();
    // If x was last written as 50 and a tween set it to 60, anchoredPosition gains 10 and the
    // layout below arrives at 60 again. Before the first sync there is nothing to compare with, so
    // the layout overwrites x and y.
    if (synced && (local.x != lastWritten.x || local.y != lastWritten.y)) {
        // Someone moved the Transform itself: that move is a move of the anchored position.
        anchoredPosition += glm::vec2(local.x, local.y) - lastWritten;
    }
    const glm::vec2 wanted = AnchorReferencePoint() + anchoredPosition;
    if (!synced || wanted.x != local.x || wanted.y != local.y) transform.SetLocalPosition({wanted.x, wanted.y, local.z});
    lastWritten = wanted;
    synced = true;
}

glm::vec2 RectTransform::GetAnchoredPosition() {
    Sync();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    // Takes in any pending direct move first; otherwise the second Sync would add that move on top
    // of the new position.
    Sync();
    anchoredPosition = position;
    Sync();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const UiRect r = GetRect();
    const glm::mat4& m = GetTransform().GetLocalToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height), world(r.x + r.width, r.y)};
}

glm::vec2 RectTransform::GetWorldCenter() const {
    const glm::vec2 c = GetRect().Center();
    const glm::vec4 world = GetTransform().GetLocalToWorldMatrix() * glm::vec4(c.x, c.y, 0.0f, 1.0f);
    return {world.x, world.y};
}

bool RectTransform::ScreenToLocal(const glm::vec2& screen, glm::vec2& local) const {
    // Interface elements lie in planes parallel to the screen, so the 2D part of the matrix is enough.
    const glm::mat4& m = GetTransform().GetLocalToWorldMatrix();
    // glm indexes by column first, so m[1][0] is the x part of the local y axis, and m[3] holds
    // the translation.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float determinant = a * d - b * c;
    if (std::abs(determinant) < 1e-12f) return false;
    const float px = screen.x - m[3][0], py = screen.y - m[3][1];
    // Inverse of the 2×2 part. With scale 2 and translation (100, 50), screen (120, 60) gives px
    // 20, py 10 and determinant 4, hence local (10, 5).
    local = {(d * px - b * py) / determinant, (-c * px + a * py) / determinant};
    return true;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
    glm::vec2 local;
    // The order matters: local is set only when ScreenToLocal succeeds.
    return ScreenToLocal(screen, local) && GetRect().Contains(local);
}

}  // namespace engine
