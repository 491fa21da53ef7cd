// The sign's facing and its self-destruction.
#include "game/world/AlertOff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

// Turns its object towards a target after each frame's updates and can destroy it after a delay.
// The constructor ties the name "Destruct" to the method, and Awake schedules it by that string,
// so both spellings must match.
AlertOff::AlertOff() { RegisterInvokable("Destruct", [this] { Destruct(); }); }

void AlertOff::Awake() {
    if (isDestructable) Invoke("Destruct", DestroyAfter);
    if (!target) target = GetScene().FindWithTag("MainCamera");
}

void AlertOff::LateUpdate() {
    // Without a target the sign keeps its last rotation.
    if (engine::GameObject* facing = target.Get()) GetTransform().LookAt(facing->GetTransform().GetPosition());
}

void AlertOff::Destruct() { engine::GameObject::Destroy(&GetGameObject()); }

void AlertOff::DescribeFields(engine::FieldList<AlertOff>& f) {
    f.Field("DestroyAfter", &AlertOff::DestroyAfter)
        .Field("isDestructable", &AlertOff::isDestructable)
        .Field("target", &AlertOff::target);
}

}  // namespace game
