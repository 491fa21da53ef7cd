// Matching a tween's link against a kill request.
#include "engine/tween/TweenLink.h"

namespace engine {

bool TweenLink::Refers(const GameObject& object) const {
    if (!token || !token->alive) return false;
    return gameObject == &object || (component && &component->GetGameObject() == &object);
}

bool TweenLink::Refers(const Component& target) const {
    return token && token->alive && component == &target;
}

}  // namespace engine
