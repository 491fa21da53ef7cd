// Canvas groups along an object's ancestry.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

// Climbs from the object to the root; in each enabled group a false interactable refuses at once,
// then ignoreParentGroups allows without asking higher ones. Reaching the root allows.
bool CanvasGroup::AllowInteraction(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        for (CanvasGroup* group : at->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
