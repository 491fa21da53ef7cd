// The root of an interface drawn over the 3D view (screen-space overlay). It places itself over the screen
// (scaled by its CanvasScaler), lays out every element below it, and keeps the draw order: hierarchy order,
// depth first, so later siblings draw over earlier ones and touches reach the topmost first. Several canvases
// draw in `sortingOrder` (ties: the order they were enabled). A canvas below another canvas is a plain part of
// the outer one.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class GameObject;
class Graphic;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    static void DescribeFields(FieldList<Canvas>& f) { f.Field("sortingOrder", &Canvas::sortingOrder); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // True when no canvas lies above this one.
    [[nodiscard]] bool IsRootCanvas() const;
    // Screen pixels per canvas unit, from the last layout.
    [[nodiscard]] float GetScaleFactor() const { return scale; }
    // The canvas's size in its own units, from the last layout.
    [[nodiscard]] glm::vec2 GetSize() const { return size; }

    // Places the canvas over a screen of the given pixels and density and lays out every element below it.
    void UpdateLayout(int screenWidth, int screenHeight, float dpi);

    struct DrawItem {
        Ref<Graphic> graphic;
        float alpha = 1.0f;            // product of the canvas groups above it
        bool blocksRaycasts = true;    // no group above it lets touches through
        glm::vec4 clip{0.0f};          // the screen rectangle of the masks above it (x, y, width, height); width 0: none
    };
    // Active, enabled graphics in draw order, from the last layout.
    [[nodiscard]] const std::vector<DrawItem>& GetDrawList() const { return drawList; }
    // The topmost raycast target under the screen point, from the last layout; null over nothing.
    [[nodiscard]] Graphic* Raycast(const glm::vec2& screen) const;
    // Appends every graphic's quads in draw order.
    void BuildMesh(UiMesh& mesh) const;

    // Enabled root canvases in drawing order.
    [[nodiscard]] static std::vector<Canvas*> GetRootCanvases();
    // Lays out every root canvas for the Device's screen size.
    static void UpdateAllLayouts();
    // The outermost canvas on `object` or above it; null when there is none.
    [[nodiscard]] static Canvas* FindRootCanvas(const GameObject& object);

private:
    void Walk(GameObject& object, float alpha, bool blocksRaycasts, glm::vec4 clip);

    float scale = 1.0f;
    glm::vec2 size{0.0f};
    std::vector<DrawItem> drawList;
    unsigned long long enableSerial = 0;
};

}  // namespace engine
