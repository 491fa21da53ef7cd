// Matching a tween's link against a kill request.
#include "engine/tween/TweenLink.h"

namespace engine {

bool TweenLink::Refers(const GameObject& object) const {
    if (gameObject == &object) return true;
    const Component* linked = component.Get();
    return linked && &linked->GetGameObject() == &object;
}

bool TweenLink::Refers(const Component& target) const { return component == &target; }

}  // namespace engine
