// The object or component a tween belongs to: the tween stops quietly once it is destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// A handle to the object or the component a tween belongs to, read every frame for every tween.
class TweenLink {
public:
    TweenLink() = default;
    explicit TweenLink(GameObject& target) : gameObject(&target), set(true) {}
    explicit TweenLink(Component& target) : component(&target), set(true) {}

    [[nodiscard]] bool IsSet() const { return set; }
    // False from the moment the target's Destroy is called, as for every handle; true when nothing is linked.
    [[nodiscard]] bool IsAlive() const { return !set || gameObject || component; }
    // Whether the link is to `object`, or to one of its components.
    [[nodiscard]] bool Refers(const GameObject& object) const;
    [[nodiscard]] bool Refers(const Component& target) const;

private:
    Ref<GameObject> gameObject;
    Ref<Component> component;
    bool set = false;
};

}  // namespace engine
