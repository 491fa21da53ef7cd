// Base of every behaviour attached to an object, with the fixed moments the engine calls it at.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// Identifies a started routine so that it can be stopped; empty when it never suspended.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
};

// Which per-frame moments a component type overrides; the frame walks only the components that have them.
enum CallbackBits : unsigned { kCallsUpdate = 1u, kCallsLateUpdate = 2u, kCallsFixedUpdate = 4u, kCallsAll = 7u };

class Component : public RefTarget {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const { return *gameObject; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Scene& GetScene() const;
    // The registered type name (or the C++ name) used in logs and prefabs.
    [[nodiscard]] const std::string& GetTypeName() const { return typeName; }

    [[nodiscard]] bool IsEnabled() const { return enabled; }
    // Enabling an active object's component calls OnEnable; disabling calls OnDisable and stops its routines.
    void SetEnabled(bool value);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    // True from Destroy() until the component is removed at the end of the frame; handles read as gone meanwhile.
    [[nodiscard]] bool IsBeingDestroyed() const { return destroyRequested; }

    // --- Moments. Each is called on the main thread; a throw is logged and the frame goes on. ---

    // Once, when the component first exists on an active object (after all fields of its prefab are set).
    virtual void Awake() {}
    // Each time the component becomes effectively enabled (its object active in the hierarchy and itself enabled).
    virtual void OnEnable() {}
    // Each time it stops being effectively enabled, including just before it is destroyed.
    virtual void OnDisable() {}
    // Once, before its first Update and first FixedUpdate, in the frame after it became enabled.
    virtual void Start() {}
    // Every frame, while effectively enabled and started.
    virtual void Update() {}
    // Every frame after every Update, routine, delayed call and tween of the frame (cameras place themselves here).
    virtual void LateUpdate() {}
    // Every physics step, before the step itself.
    virtual void FixedUpdate() {}
    // After a physics step, when this object's body first touches another / stops touching it (also when either
    // left the world since the last step: disabled, deactivated; never from inside that call).
    // The other party is alive when the call is made; it may be destroyed by earlier handlers of the same step.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // After a physics step, when a collider enters or leaves a trigger of this object (or this trigger), as above.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // When the app goes to the background (true) and comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Once, when the component is removed (end of frame, or when its scene closes). Awake had been called.
    virtual void OnDestroy() {}

    // --- Timed routines: they stop when this component is disabled or destroyed. ---
    RoutineId StartRoutine(Routine routine);
    // Starts a routine registered under a name with one argument ("ChangingGear", -1).
    RoutineId StartRoutine(std::string_view name, float argument);
    void StopRoutine(RoutineId id);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // --- Delayed calls of an own operation by name, in scaled seconds. ---
    void Invoke(std::string_view name, float delaySeconds);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view name) const;

protected:
    // Components declare the routines and operations that can be started or invoked by name, usually in their constructor.
    void RegisterRoutine(std::string name, std::function<Routine(float)> factory);
    void RegisterInvokable(std::string name, std::function<void()> operation);

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class RoutineScheduler;
    friend class InvokeScheduler;

    // Destroy was called: from now on the component is skipped and every handle to it reads as gone.
    void MarkDestroyRequested() {
        destroyRequested = true;
        MarkHandlesGone();
    }

    struct NamedRoutine {
        std::string name;
        std::function<Routine(float)> factory;
    };
    struct NamedOperation {
        std::string name;
        std::function<void()> operation;
    };

    GameObject* gameObject = nullptr;
    std::string typeName;
    bool enabled = true;
    bool awakened = false;
    bool started = false;
    bool enabledState = false;  // whether OnEnable is the last of OnEnable/OnDisable called
    bool destroyRequested = false;
    bool startQueued = false;
    unsigned callbackMask = kCallsAll;
    std::vector<NamedRoutine> namedRoutines;
    std::vector<NamedOperation> namedOperations;

public:
    // Looked up by the schedulers.
    [[nodiscard]] const std::function<void()>* FindInvokable(std::string_view name) const;
};

// A type that does not override a moment has the base class's member pointer type for it.
template <typename T>
constexpr unsigned CallbackMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallsFixedUpdate;
    return mask;
}

}  // namespace engine
