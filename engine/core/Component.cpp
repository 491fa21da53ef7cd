// Component state changes, and the by-name routines and delayed calls.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Passes a component's requests on to the objects that carry them out: enabling goes to its
// GameObject, routines and delayed calls go to the current Engine's schedulers. The component
// itself keeps the tables from names to routine factories and operations, and these must be filled
// before a name is started or invoked. Without a current Engine, starting a routine is refused
// with an error line, while stopping and cancelling do nothing.
Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

Scene& Component::GetScene() const { return gameObject->GetScene(); }

// Reads the effective state, not the component's own switch: IsEnabled can be true while this is
// false.
bool Component::IsActiveAndEnabled() const { return enabledState; }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Stored before the object is told, so code that runs during the call below already reads the
    // new value from IsEnabled.
    enabled = value;
    if (value) {
        gameObject->ActivateComponent(*this);
    } else {
        gameObject->DeactivateComponent(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (!engine || !IsActiveAndEnabled()) {
        Log::Error("routine not started: " + typeName + " on '" + gameObject->name + "' is inactive");
        return {};
    }
    return engine->GetRoutines().Start(*this, std::move(routine), {}, engine->GetTime());
}

RoutineId Component::StartRoutine(std::string_view name, float argument) {
    for (const NamedRoutine& entry : namedRoutines) {
        if (entry.name != name) continue;
        Engine* engine = Engine::Current();
        // Checked before the factory runs, so a refused start creates no routine.
        if (!engine || !IsActiveAndEnabled()) {
            Log::Error("routine '" + entry.name + "' not started: " + typeName + " on '" + gameObject->name +
                       "' is inactive");
            return {};
        }
        return engine->GetRoutines().Start(*this, entry.factory(argument), entry.name, engine->GetTime());
    }
    Log::Error("no routine '" + std::string(name) + "' on " + typeName);
    return {};
}

void Component::StopRoutine(RoutineId id) {
    if (Engine* engine = Engine::Current()) engine->GetRoutines().Stop(id);
}

void Component::StopRoutine(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->GetRoutines().StopNamed(*this, std::string(name));
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::Current()) engine->GetRoutines().StopAll(*this);
}

// Names are not checked for duplicates; the lookup by name takes the first entry, so a later one
// under the same name is not reached.
void Component::RegisterRoutine(std::string name, std::function<Routine(float)> factory) {
    namedRoutines.push_back({std::move(name), std::move(factory)});
}

void Component::RegisterInvokable(std::string name, std::function<void()> operation) {
    namedOperations.push_back({std::move(name), std::move(operation)});
}

// The result points into namedOperations. A later RegisterInvokable may reallocate that vector, so
// use the pointer at once and do not keep it.
const std::function<void()>* Component::FindInvokable(std::string_view name) const {
    for (const NamedOperation& entry : namedOperations) {
        if (entry.name == name) return &entry.operation;
    }
    return nullptr;
}

// A single call is a repeating one with an interval of 0.
void Component::Invoke(std::string_view name, float delaySeconds) { InvokeRepeating(name, delaySeconds, 0.0f); }

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
    // An unknown name is reported here, while the mistaken call is still on the stack, rather than
    // when the delay has run out.
    if (!FindInvokable(name)) {
        Log::Error("no operation '" + std::string(name) + "' to invoke on " + typeName + " of '" + gameObject->name + "'");
        return;
    }
    Engine* engine = Engine::Current();
    if (!engine) return;
    // The scheduler gets an absolute due time: at time 12.0 a delay of 1.5 is passed as 13.5. The
    // interval stays relative.
    engine->GetInvokes().Schedule(*this, std::string(name), engine->GetTime().time + delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->GetInvokes().Cancel(*this, std::string(name));
}

void Component::CancelInvoke() {
    if (Engine* engine = Engine::Current()) engine->GetInvokes().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    Engine* engine = Engine::Current();
    return engine && engine->GetInvokes().IsScheduled(*this, std::string(name));
}

}  // namespace engine
