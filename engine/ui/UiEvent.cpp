// Prefab-bound event calls and listener failure logging.
#include "engine/ui/UiEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Runs the operation a prefab names on its target object, and words the description of a failing
// listener. Invoke resolves the target, the component and the operation in that order, and logs
// and stops at the first one it cannot find.
std::string DescribeListener(const char* eventName) { return std::string("a listener of ") + eventName; }

void PersistentCall::Invoke(const char* eventName) const {
    GameObject* object = target.Get();
    if (!object) {
        Log::Error(std::string(eventName) + ": the target of " + component + "." + method + " is gone");
        return;
    }
    for (int i = 0; i < object->GetComponentCount(); ++i) {
        Component* candidate = object->GetComponentAt(i);
        // Only the first live component of this type counts: if it lacks the operation, later ones
        // are not tried.
        if (candidate->IsBeingDestroyed() || candidate->GetTypeName() != component) continue;
        const std::function<void()>* operation = candidate->FindInvokable(method);
        if (!operation) {
            Log::Error(std::string(eventName) + ": " + component + " on '" + object->name + "' has no operation '" +
                       method + "'");
            return;
        }
        // Bound calls run whether or not the component is enabled; a failure is logged.
        const std::function<void()> call = *operation;
        // The copy keeps the callable alive even if the operation destroys the component that
        // registered it.
        CallSafely([eventName] { return DescribeListener(eventName); }, call);
        return;
    }
    Log::Error(std::string(eventName) + ": '" + object->name + "' has no " + component);
}

}  // namespace engine
