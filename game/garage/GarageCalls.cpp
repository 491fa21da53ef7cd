// Calls by operation name, and the shared click sound.
#include "game/garage/GarageCalls.h"

#include "engine/core/CallSafely.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioController.h"

namespace game {

// Looks up operations by name among an object's components and gives the garage's panels small
// helpers that accept null objects.
bool GarageCalls::Call(engine::GameObject* target, std::string_view name) {
    if (!target) return false;
    for (int i = 0; i < target->GetComponentCount(); ++i) {
        engine::Component* component = target->GetComponentAt(i);
        if (component->IsBeingDestroyed()) continue;
        if (const std::function<void()>* operation = component->FindInvokable(name)) {
            (*operation)();
            // The first match wins. Leaving at once also avoids walking the component list after
            // an operation that may have changed it.
            return true;
        }
    }
    return false;
}

void GarageCalls::Click() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
}

void GarageCalls::Switch(engine::GameObject* show, engine::GameObject& hide) {
    if (!show) {
        engine::Log::Warning("[" + hide.name + "] the panel it leads to is not in this scene; it stays");
        return;
    }
    // Reached only when the target exists, so one panel is always left to show.
    show->SetActive(true);
    hide.SetActive(false);
}

void GarageCalls::SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void GarageCalls::ShowButton(engine::Button* button, bool shown) {
    if (!button) return;
    button->GetGameObject().SetActive(shown);
    button->interactable = shown;
}

engine::GameObject* GarageCalls::Child(engine::GameObject* object, int index) {
    // An index below zero or past the last child gives null, which SetShown accepts, so callers
    // can chain the two without checks.
    if (!object || index < 0 || index >= object->GetTransform().GetChildCount()) return nullptr;
    return &object->GetTransform().GetChild(index)->GetGameObject();
}

}  // namespace game
