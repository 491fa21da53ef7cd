// Fades a whole subtree of widgets (alpha) and switches its input off (interactable, blocksRaycasts).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;           // multiplies the alpha of every graphic below, nested groups multiply too
    bool interactable = true;     // false makes buttons and sliders below non-interactable (disabled look)
    bool blocksRaycasts = true;   // false lets touches pass through the subtree to what lies beneath
    bool ignoreParentGroups = false;

    static void DescribeFields(FieldList<CanvasGroup>& f) {
        f.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

    // Whether the groups on `object` and its ancestors allow interaction (enabled groups only).
    [[nodiscard]] static bool AllowInteraction(const class GameObject& object);
};

}  // namespace engine
