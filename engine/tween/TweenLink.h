// The object or component a tween belongs to: the tween stops quietly once it is destroyed.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Like Ref<T>, but it holds the life token strongly: the check that runs for every tween on every frame is then
// a plain load instead of a weak-pointer lock. The pointer is only read while the token says the target is alive.
class TweenLink {
public:
    TweenLink() = default;
    explicit TweenLink(GameObject& target) : token(target.GetLifeToken()), gameObject(&target) {}
    explicit TweenLink(Component& target) : token(target.GetLifeToken()), component(&target) {}

    [[nodiscard]] bool IsSet() const { return token != nullptr; }
    // False from the moment the target is asked to be destroyed; true when nothing is linked.
    [[nodiscard]] bool IsAlive() const {
        if (!token) return true;
        if (!token->alive) return false;
        return component ? !component->IsBeingDestroyed() : !gameObject->IsBeingDestroyed();
    }
    // Whether the link is to `object`, or to one of its components.
    [[nodiscard]] bool Refers(const GameObject& object) const;
    [[nodiscard]] bool Refers(const Component& target) const;

private:
    std::shared_ptr<LifeToken> token;
    GameObject* gameObject = nullptr;
    Component* component = nullptr;
};

}  // namespace engine
