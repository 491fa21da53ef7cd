// An object of a scene: name, tag, layer, active flag, its transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// The C++ type name without namespaces, used when a component type is not registered.
std::string ReadableTypeName(const std::type_info& type);
std::string ReadableTypeName(const char* mangledName);

class GameObject : public RefTarget {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    [[nodiscard]] Transform& GetTransform() { return transform; }
    [[nodiscard]] const Transform& GetTransform() const { return transform; }
    [[nodiscard]] Scene& GetScene() const { return *scene; }
    [[nodiscard]] bool CompareTag(std::string_view value) const { return tag == value; }

    // Activating calls Awake (first time) and OnEnable on the hierarchy's components; deactivating calls OnDisable.
    void SetActive(bool value);
    [[nodiscard]] bool IsActiveSelf() const { return activeSelf; }
    [[nodiscard]] bool IsActiveInHierarchy() const { return activeInHierarchy; }
    // True from Destroy() until removal at the end of the frame; handles read as gone meanwhile.
    [[nodiscard]] bool IsBeingDestroyed() const { return destroyRequested; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), std::type_index(typeid(T)), CallbackMaskOf<T>());
        return raw;
    }
    // Adds an already constructed component (used by the registry's factories).
    Component* AddComponent(std::unique_ptr<Component> component, std::type_index type);

    // First component of the type on this object (including derived types); null if none.
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components) {
            if (component->destroyRequested) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components) {
            if (component->destroyRequested) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) result.push_back(typed);
        }
        return result;
    }
    // This object, then its ancestors.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = true) const {
        for (const Transform* at = &transform; at; at = at->GetParent()) {
            const GameObject& object = at->GetGameObject();
            if (!includeInactive && !object.IsActiveInHierarchy()) continue;
            if (T* found = object.GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // This object, then its descendants depth-first in child order.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (int i = 0; i < transform.GetChildCount(); ++i) {
            if (T* found = transform.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    [[nodiscard]] int GetComponentCount() const { return static_cast<int>(components.size()); }
    [[nodiscard]] Component* GetComponentAt(int index) const { return components[static_cast<size_t>(index)].get(); }

    // Deferred to the end of the frame: the object, its children and their components are removed then.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Moves the object's whole hierarchy to the scene that survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Engine;

    template <typename T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (T* found : GetComponents<T>()) result.push_back(found);
        for (int i = 0; i < transform.GetChildCount(); ++i) {
            transform.GetChild(i)->GetGameObject().CollectInChildren<T>(result, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component, std::type_index type, unsigned callbackMask);
    void OnParentChanged();
    // Recomputes activeInHierarchy for this subtree and calls the moments that follow from the change.
    void RefreshActiveState();
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void MarkDestroyRequested();

    Scene* scene;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyRequested = false;
};

}  // namespace engine
