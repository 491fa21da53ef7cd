// Objects: component attachment, activation through the hierarchy, deferred destruction.
#include "engine/core/GameObject.h"

#include <cxxabi.h>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Carries out attachment, activation and deferred destruction for scene objects. A new component
// is wired to its object and named before the scene registers it. Changes of the active flag or of
// the parent both end in RefreshActiveState, which walks down the subtree and hands each component
// of a changed object to ActivateComponent or DeactivateComponent. Destruction marks the whole
// subtree at once but only queues the removal, which the engine flushes as the last step of a
// frame.
std::string ReadableTypeName(const std::type_info& type) { return ReadableTypeName(type.name()); }

std::string ReadableTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The text is copied into name before the free below; when demangling fails, the mangled name
    // is used and free receives null.
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const size_t colon = name.rfind("::");
    // "engine::GameObject" becomes "GameObject"; a name without "::" is returned whole.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

GameObject::GameObject(Scene& owner, std::string objectName) : name(std::move(objectName)), scene(&owner), transform(*this) {}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::type_index type) {
    Component* raw = component.get();
    const ComponentType* registered = ComponentRegistry::Get().FindByType(type);
    // The concrete type is unknown at compile time here, so the mask comes from the registry; an
    // unregistered type gets kCallsAll.
    Attach(std::move(component), type, registered ? registered->callbackMask : kCallsAll);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type, unsigned callbackMask) {
    // The reference outlives the move below, because moving the unique_ptr transfers ownership and
    // leaves the component where it is.
    Component& added = *component;
    added.gameObject = this;
    added.callbackMask = callbackMask;
    const ComponentType* registered = ComponentRegistry::Get().FindByType(type);
    added.typeName = registered ? registered->name : ReadableTypeName(type.name());
    components.push_back(std::move(component));
    scene->RegisterComponent(added);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActiveState();
}

void GameObject::RefreshActiveState() {
    const Transform* parent = transform.GetParent();
    const bool shouldBeActive = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy) && !scene->closing;
    if (shouldBeActive != activeInHierarchy) {
        // Stored before any callback and before the children are visited, since each child reads
        // its parent's flag: under an inactive parent, a child with activeSelf true still comes
        // out inactive.
        activeInHierarchy = shouldBeActive;
        // Index loop: a moment may add components to this object.
        for (size_t i = 0; i < components.size(); ++i) {
            Component& component = *components[i];
            // The flag is read again for each component, so if an Awake deactivates the object,
            // the rest of this loop follows the new state.
            if (activeInHierarchy) {
                ActivateComponent(component);
            } else {
                DeactivateComponent(component);
            }
        }
    }
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        transform.GetChild(i)->GetGameObject().RefreshActiveState();
    }
}

void GameObject::ActivateComponent(Component& component) {
    if (component.destroyRequested || !activeInHierarchy) return;
    // While a batch is open the component is only queued, and none of its moments run here.
    if (scene->batchDepth > 0) {
        scene->batchPending.push_back(&component);
        return;
    }
    if (!component.awakened) {
        // Set before the call, so a nested activation from inside Awake cannot run Awake twice. A
        // disabled component still gets Awake, but not OnEnable.
        component.awakened = true;
        CallSafely(component, "Awake", [&] { component.Awake(); });
    }
    // Awake may have deactivated the object or disabled the component.
    if (component.enabled && !component.enabledState && activeInHierarchy && !component.destroyRequested) {
        component.enabledState = true;
        CallSafely(component, "OnEnable", [&] { component.OnEnable(); });
        // A component that has already started is not queued again when it is re-enabled.
        if (!component.started) scene->QueueStart(component);
    }
}

void GameObject::DeactivateComponent(Component& component) {
    // Keeps OnDisable paired with OnEnable: a component that was never enabled hears nothing.
    if (!component.enabledState) return;
    component.enabledState = false;
    if (Engine* engine = Engine::Current()) engine->GetRoutines().StopAll(component);
    CallSafely(component, "OnDisable", [&] { component.OnDisable(); });
}

void GameObject::OnParentChanged() {
    Transform* parent = transform.GetParent();
    if (parent && &parent->GetGameObject().GetScene() != scene) {
        // Moving comes before the refresh, which reads the closing flag and batch depth through
        // the object's scene.
        scene->MoveObjectTo(*this, parent->GetGameObject().GetScene());
    }
    RefreshActiveState();
}

void GameObject::MarkDestroyRequested() {
    destroyRequested = true;
    MarkHandlesGone();
    for (auto& component : components) component->MarkDestroyRequested();
    for (int i = 0; i < transform.GetChildCount(); ++i) transform.GetChild(i)->GetGameObject().MarkDestroyRequested();
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyRequested) return;
    // Marking covers the descendants too, so a later Destroy on one of them returns early; only
    // the top object is queued.
    object->MarkDestroyRequested();
    object->scene->QueueDestroy(*object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyRequested) return;
    component->MarkDestroyRequested();
    component->GetGameObject().scene->QueueDestroy(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine* engine = Engine::Current();
    if (!VELMORA_ASSERT(engine != nullptr, "DontDestroyOnLoad without a running engine")) return;
    // The root moves rather than the object itself, because a child shares its parent's scene.
    GameObject& root = object->transform.GetRoot().GetGameObject();
    Scene& persistent = engine->GetSceneManager().GetPersistentScene();
    if (root.scene != &persistent) root.scene->MoveObjectTo(root, persistent);
}

}  // namespace engine
