// Canvas placement, layout walk, draw order and raycasts; the registry of enabled canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds plain pointers that it does not own: OnEnable adds a canvas and OnDisable must take it out
// again. `serial` only counts up, so no two enables share a number.
struct CanvasRegistry {
    std::vector<Canvas*> enabled;
    unsigned long long serial = 0;
};

CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

}  // namespace

// UpdateLayout sizes the canvas through its RectTransform, so one is added when the object has
// none; an existing one is kept.
void Canvas::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // Enabling again draws a new number, which moves the canvas behind its equals in the order of
    // GetRootCanvases.
    enableSerial = ++Registry().serial;
    Registry().enabled.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Registry().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Without this, Raycast and BuildMesh would still work from the last layout of a disabled
    // canvas.
    drawList.clear();
}

bool Canvas::IsRootCanvas() const { return FindRootCanvas(GetGameObject()) == this; }

// Climbs to the top of the hierarchy and overwrites the result at each canvas found, so the one
// nearest the root wins. Null when neither the object nor a parent has one.
Canvas* Canvas::FindRootCanvas(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        if (Canvas* canvas = at->GetGameObject().GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

std::vector<Canvas*> Canvas::GetRootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Registry().enabled) {
        if (canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    // Lower sortingOrder comes first, then the earlier enable. Canvases with (order, serial) of
    // (1, 2), (0, 5) and (0, 3) come out as (0, 3), (0, 5), (1, 2).
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial < b->enableSerial;
    });
    return roots;
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* canvas : GetRootCanvases()) {
        canvas->UpdateLayout(Device::ScreenWidth(), Device::ScreenHeight(), Device::ScreenDpi());
    }
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight, float dpi) {
    // At least one pixel each way, so a screen reported as 0 wide still gives the scaler and the
    // canvas a usable size.
    const float width = static_cast<float>(std::max(1, screenWidth));
    const float height = static_cast<float>(std::max(1, screenHeight));
    const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
    scale = (scaler && scaler->IsEnabled()) ? scaler->ComputeScaleFactor(width, height, dpi) : 1.0f;
    // The size is in canvas units: a 1920 by 1080 screen at scale 2 gives 960 by 540, which the
    // transform's scale below brings back to full pixels.
    size = {width / scale, height / scale};

    // The canvas covers the screen: its centre at the screen's centre, one unit = `scale` pixels.
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect) {
        rect->SetDrivenByCanvas(true);
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = size;
    }
    Transform& transform = GetTransform();
    const glm::vec3 position(width * 0.5f, height * 0.5f, 0.0f);
    if (transform.GetLocalPosition() != position) transform.SetLocalPosition(position);
    if (transform.GetLocalScale() != glm::vec3(scale, scale, 1.0f)) transform.SetLocalScale({scale, scale, 1.0f});
    if (transform.GetLocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) transform.SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});

    // The placement above must be finished first, as Walk reads world corners for the masks. The
    // walk starts opaque, open to raycasts and, with a zero clip width, uncut.
    drawList.clear();
    Walk(GetGameObject(), 1.0f, true, glm::vec4(0.0f));
}

namespace {

// The screen rectangle of `rect` cut to `clip` (none when clip's width is 0); an empty overlap keeps a width of
// a hair above zero so it still cuts everything away.
glm::vec4 CutTo(const RectTransform& rect, const glm::vec4& clip) {
    const auto corners = rect.GetWorldCorners();
    // Takes the box around all four corners, so a rotated mask cuts to its upright bounding box,
    // not to its slanted outline.
    glm::vec2 low(corners[0]), high(corners[0]);
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, glm::vec2(corner));
        high = glm::max(high, glm::vec2(corner));
    }
    if (clip.z > 0.0f) {
        low = glm::max(low, glm::vec2(clip.x, clip.y));
        high = glm::min(high, glm::vec2(clip.x + clip.z, clip.y + clip.w));
    }
    // With a clip from x = 0 to 100 and a mask from 150 to 200, low is 150 and high is 100. The
    // size of -50 becomes 0, then the width 0.001, since a width of 0 would mean no clip at all.
    const glm::vec2 size = glm::max(high - low, glm::vec2(0.0f));
    return {low.x, low.y, std::max(size.x, 1e-3f), size.y};
}

// The left and top or bottom starting edges count as inside and the far edges do not, so a point
// on the border of two adjoining rectangles belongs to just one.
bool Inside(const glm::vec4& clip, const glm::vec2& screen) {
    return clip.z <= 0.0f || (screen.x >= clip.x && screen.x < clip.x + clip.z && screen.y >= clip.y && screen.y < clip.y + clip.w);
}

}  // namespace

// Adds an object's graphics before those of its children, so later entries lie on top. Alpha,
// raycast flag and clip are passed by value: changes made here reach the children but not the
// siblings.
void Canvas::Walk(GameObject& object, float alpha, bool blocksRaycasts, glm::vec4 clip) {
    if (!object.IsActiveInHierarchy() || object.IsBeingDestroyed()) return;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled()) continue;
        // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its
        // parents. Ignoring them can also turn raycasts back on below a group that blocks none.
        if (group->ignoreParentGroups) {
            alpha = group->alpha;
            blocksRaycasts = group->blocksRaycasts;
        } else {
            alpha *= group->alpha;
            blocksRaycasts = blocksRaycasts && group->blocksRaycasts;
        }
    }
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect) rect->Sync();
    // The mask's own graphic (its frame) is drawn whole; what lies below it is cut.
    const glm::vec4 own = clip;
    const RectMask* mask = object.GetComponent<RectMask>();
    if (rect && mask && mask->IsEnabled()) clip = CutTo(*rect, clip);
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) drawList.push_back({graphic, alpha, blocksRaycasts, own});
    }
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i) Walk(transform.GetChild(i)->GetGameObject(), alpha, blocksRaycasts, clip);
}

Graphic* Canvas::Raycast(const glm::vec2& screen) const {
    // Goes backwards so the topmost graphic is asked first. The list dates from the last layout,
    // so a graphic may have been destroyed or disabled since and is checked again.
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
        Graphic* graphic = it->graphic.Get();
        if (!graphic || !it->blocksRaycasts || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
        if (Inside(it->clip, screen) && graphic->IsRaycastHit(screen)) return graphic;
    }
    return nullptr;
}

void Canvas::BuildMesh(UiMesh& mesh) const {
    for (const DrawItem& item : drawList) {
        const Graphic* graphic = item.graphic.Get();
        if (!graphic) continue;
        const size_t first = mesh.quads.size();
        graphic->BuildMesh(mesh, item.alpha);
        // Only the quads this graphic appended get its clip: if the mesh held 6 and it added 2,
        // those are numbers 6 and 7.
        for (size_t i = first; i < mesh.quads.size(); ++i) mesh.quads[i].clip = item.clip;
    }
}

}  // namespace engine
