// A scene: owns its objects; keeps the ordered component list the frame walks, and per-scene systems (physics).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A per-scene service stepped by the engine inside each fixed step (the physics world is one).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One simulation step of dt seconds, after every component's FixedUpdate. Must not call game code.
    virtual void Step(float dt) = 0;
    // Right after Step: deliver what the step collected (contacts, triggers) to components.
    virtual void DispatchEvents() {}
    // Once per frame before rendering, e.g. to interpolate or sync poses for display.
    virtual void BeforeRender() {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& GetName() const { return name; }
    [[nodiscard]] int GetBuildIndex() const { return buildIndex; }

    // New objects are active; with a parent they join its hierarchy (local placement at the origin).
    GameObject* CreateGameObject(std::string objectName, Transform* parent = nullptr);
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
    [[nodiscard]] int GetObjectCount() const { return static_cast<int>(objects.size()); }
    // Finds by a '/'-separated path of names from a root object: "IngameCanvas/Controls/Gas".
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // The first object (in creation order) with the tag; active objects only.
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;

    // First component of the type in the scene, in creation order; inactive objects are skipped unless asked.
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : components) {
            if (!component || component->IsBeingDestroyed()) continue;
            if (!includeInactive && !component->IsActiveAndEnabled()) continue;
            if (auto* typed = dynamic_cast<T*>(component)) return typed;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Component* component : components) {
            if (!component || component->IsBeingDestroyed()) continue;
            if (!includeInactive && !component->IsActiveAndEnabled()) continue;
            if (auto* typed = dynamic_cast<T*>(component)) result.push_back(typed);
        }
        return result;
    }

    template <typename T>
    [[nodiscard]] T* GetSystem() const {
        for (const auto& system : systems) {
            if (system.type == std::type_index(typeid(T))) return static_cast<T*>(system.instance.get());
        }
        return nullptr;
    }
    template <typename T, typename... Args>
    T& GetOrAddSystem(Args&&... args) {
        if (T* existing = GetSystem<T>()) return *existing;
        auto instance = std::make_unique<T>(std::forward<Args>(args)...);
        T& reference = *instance;
        systems.push_back({std::type_index(typeid(T)), std::move(instance)});
        return reference;
    }

    // While a batch is open, components added to the scene wait; closing the batch awakens and enables them in
    // creation order. Instantiation uses it so Awake sees every field and object of the prefab.
    class ActivationBatch {
    public:
        explicit ActivationBatch(Scene& scene);
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

    private:
        Scene& scene;
    };

    // Every component of the scene in creation order; removed ones leave null slots until the end of the frame.
    [[nodiscard]] const std::vector<Component*>& GetComponentList() const { return components; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;

    struct SystemSlot {
        std::type_index type;
        std::unique_ptr<SceneSystem> instance;
    };

    void RegisterComponent(Component& component);
    void AddToLists(Component& component);
    void RemoveFromLists(const Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    // Runs Start on queued components (frame step 4).
    void RunStarts();
    // Removes what was destroyed during the frame (frame step 10).
    void FlushDestroyed();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RemoveObjectEntry(GameObject& object);
    void MoveObjectTo(GameObject& object, Scene& target);
    void DestroyAll();

    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;
    // The components that override Update, LateUpdate and FixedUpdate, in creation order (null slots as above).
    std::vector<Component*> updateList;
    std::vector<Component*> lateUpdateList;
    std::vector<Component*> fixedUpdateList;
    std::vector<Ref<Component>> startQueue;
    // Ids, not handles: what was destroyed reads as gone to handles, yet its removal is still to come.
    std::vector<RefId> destroyedObjects;
    std::vector<RefId> destroyedComponents;
    std::vector<SystemSlot> systems;
    bool hasEmptySlots = false;  // a component left a null slot in the lists; compacted at the end of the frame
    int batchDepth = 0;
    std::vector<Ref<Component>> batchPending;
    bool closing = false;
};

}  // namespace engine
