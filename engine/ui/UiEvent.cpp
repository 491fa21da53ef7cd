// Prefab-bound event calls and listener failure logging.
#include "engine/ui/UiEvent.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void RunUiListener(const char* eventName, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("a listener of ") + eventName + " failed: " + error.what());
    } catch (...) {
        Log::Error(std::string("a listener of ") + eventName + " failed: unknown exception");
    }
}

void PersistentCall::Invoke(const char* eventName) const {
    GameObject* object = target.Get();
    if (!object) {
        Log::Error(std::string(eventName) + ": the target of " + component + "." + method + " is gone");
        return;
    }
    for (int i = 0; i < object->GetComponentCount(); ++i) {
        Component* candidate = object->GetComponentAt(i);
        if (candidate->IsBeingDestroyed() || candidate->GetTypeName() != component) continue;
        const std::function<void()>* operation = candidate->FindInvokable(method);
        if (!operation) {
            Log::Error(std::string(eventName) + ": " + component + " on '" + object->name + "' has no operation '" +
                       method + "'");
            return;
        }
        // Bound calls run whether or not the component is enabled; a failure is logged.
        const std::function<void()> call = *operation;
        RunUiListener(eventName, call);
        return;
    }
    Log::Error(std::string(eventName) + ": '" + object->name + "' has no " + component);
}

}  // namespace engine
