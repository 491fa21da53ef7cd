// Scene bookkeeping: object creation, start queue, deferred destruction, moving objects between scenes.
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Keeps a scene's objects and the component lists built from them, from creation through moves
// between scenes to teardown. Objects own their components, while the scene's lists hold plain
// pointers to them, so a list slot has to be nulled or cleared before its component is freed.
// Destroy requests only queue ids; FlushDestroyed later does the freeing and then squeezes out the
// null slots. Start calls are queued in the same way and run by RunStarts. Teardown deactivates
// first, then calls OnDestroy, then frees.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& transform = root.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i) CollectSubtree(transform.GetChild(i)->GetGameObject(), out);
}

// Without a current engine there are no schedulers to ask, so teardown outside an engine's life
// passes through here without effect.
void StopScheduled(Component& component) {
    if (Engine* engine = Engine::Current()) {
        engine->GetRoutines().StopAll(component);
        engine->GetInvokes().CancelAll(component);
    }
}

}  // namespace

Scene::Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

// Also runs for a scene that was already emptied by DestroyAll; the second pass then finds no
// objects and only clears the systems.
Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateGameObject(std::string objectName, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
    GameObject* object = objects.back().get();
    if (parent) {
        object->GetTransform().SetParent(parent, false);
    }
    // Worked out after parenting: a root starts active, a child takes its parent's state, so a
    // child made under an inactive parent starts inactive.
    object->activeInHierarchy = !parent || parent->GetGameObject().IsActiveInHierarchy();
    return object;
}

// Returns a separate list of pointers, so the caller can create objects while walking it. Roots
// already marked for destruction are left out, though they still sit in objects.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        if (!object->GetTransform().GetParent() && !object->IsBeingDestroyed()) roots.push_back(object.get());
    }
    return roots;
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // For "IngameCanvas/Controls/Gas" the slash is at 12, so the root name is "IngameCanvas" and
    // the rest, "Controls/Gas", goes to the root's transform. Without a slash, substr takes the
    // whole path as the root name.
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& object : objects) {
        if (object->GetTransform().GetParent() || object->IsBeingDestroyed() || object->name != rootName) continue;
        if (slash == std::string_view::npos) return object.get();
        // A miss does not end the search: several roots may share a name, and a later one may have
        // the child. Inactive roots are searched too.
        if (Transform* found = object->GetTransform().Find(path.substr(slash + 1))) return &found->GetGameObject();
    }
    return nullptr;
}

// Order is that of the objects vector, so an object brought in by MoveObjectTo comes after those
// already here.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects) {
        if (object->IsActiveInHierarchy() && !object->IsBeingDestroyed() && object->tag == tag) return object.get();
    }
    return nullptr;
}

Scene::ActivationBatch::ActivationBatch(Scene& owner) : scene(owner) { ++scene.batchDepth; }

Scene::ActivationBatch::~ActivationBatch() {
    // Batches nest and only the outermost one activates. With two open the depth is 2; closing the
    // inner leaves 1 and returns, closing the outer reaches 0 and goes on.
    if (--scene.batchDepth > 0) return;
    std::vector<Ref<Component>> pending;
    // Taken out before the walk, because activation runs game code that may open another batch and
    // fill batchPending again.
    pending.swap(scene.batchPending);
    for (const Ref<Component>& entry : pending) {
        // The handle reads null for a component destroyed while it waited, and that one is
        // skipped.
        if (Component* component = entry.Get()) component->GetGameObject().ActivateComponent(*component);
    }
}

void Scene::AddToLists(Component& component) {
    // Appending to all lists in one go keeps their relative order the same. A component without
    // any of the three callbacks is still listed in components.
    components.push_back(&component);
    if (component.callbackMask & kCallsUpdate) updateList.push_back(&component);
    if (component.callbackMask & kCallsLateUpdate) lateUpdateList.push_back(&component);
    if (component.callbackMask & kCallsFixedUpdate) fixedUpdateList.push_back(&component);
}

void Scene::RemoveFromLists(const Component& component) {
    hasEmptySlots = true;
    for (auto* list : {&components, &updateList, &lateUpdateList, &fixedUpdateList}) {
        // Slots are nulled, not erased, so a walk in progress keeps its positions. Anyone walking
        // these lists must therefore check for null; hasEmptySlots tells FlushDestroyed to compact
        // them.
        std::replace(list->begin(), list->end(), const_cast<Component*>(&component), static_cast<Component*>(nullptr));
    }
}

void Scene::RegisterComponent(Component& component) {
    // Listed before activation, so code run by ActivateComponent already finds the component in
    // the list. On an inactive object it is listed but not activated.
    AddToLists(component);
    if (component.GetGameObject().IsActiveInHierarchy()) component.GetGameObject().ActivateComponent(component);
}

void Scene::QueueStart(Component& component) {
    // The flag keeps a component to one entry per queue, however often it is enabled before its
    // Start.
    if (component.startQueued) return;
    component.startQueued = true;
    startQueue.push_back(&component);
}

void Scene::RunStarts() {
    // The count is fixed up front: components queued by a running Start land behind it and wait
    // for the next call. The erase at the end removes just the first count entries.
    const size_t count = startQueue.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = startQueue[i].Get();
        // A component that moved to another scene was queued again there. Its startQueued flag now
        // belongs to that queue, so it is left as it is.
        if (!component || &component->GetScene() != this) continue;
        component->startQueued = false;
        // A disabled component loses its place here; since startQueued is already cleared,
        // QueueStart can take it again later.
        if (component->started || component->destroyRequested || !component->enabledState) continue;
        // Set before the call, so a Start that fails or queues its own component is not run twice.
        component->started = true;
        CallSafely(*component, "Start", [&] { component->Start(); });
    }
    startQueue.erase(startQueue.begin(), startQueue.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::QueueDestroy(GameObject& object) { destroyedObjects.push_back(object.GetRefId()); }

void Scene::QueueDestroy(Component& component) { destroyedComponents.push_back(component.GetRefId()); }

void Scene::FlushDestroyed() {
    // Destruction moments may destroy more; loop until nothing is left.
    while (!destroyedObjects.empty() || !destroyedComponents.empty()) {
        // An entry is skipped when its target went already (with an ancestor destroyed in the same batch).
        std::vector<RefId> componentBatch;
        // Swapped out so that an OnDestroy can queue more while this batch is walked; the outer
        // loop picks those up.
        componentBatch.swap(destroyedComponents);
        for (const RefId id : componentBatch) {
            if (RefTarget* component = RefTable::FindForRemoval(id)) DestroyComponentNow(static_cast<Component&>(*component));
        }
        std::vector<RefId> objectBatch;
        objectBatch.swap(destroyedObjects);
        for (const RefId id : objectBatch) {
            if (RefTarget* object = RefTable::FindForRemoval(id)) DestroyObjectNow(static_cast<GameObject&>(*object));
        }
    }
    // Compacting waits until both queues are dry, so many removals cost one pass over each list.
    if (!hasEmptySlots) return;
    hasEmptySlots = false;
    for (auto* list : {&components, &updateList, &lateUpdateList, &fixedUpdateList}) {
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    }
}

void Scene::DestroyComponentNow(Component& component) {
    GameObject& owner = component.GetGameObject();
    // The order matters: deactivate, stop routines and delayed calls, call OnDestroy, unlist, and
    // only then drop it from its owner, since each earlier step still uses the component.
    owner.DeactivateComponent(component);
    StopScheduled(component);
    // A component that never awoke gets no OnDestroy.
    if (component.awakened) CallSafely(component, "OnDestroy", [&] { component.OnDestroy(); });
    RemoveFromLists(component);
    auto& owned = owner.components;
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; }),
                owned.end());
}

void Scene::DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole subtree is deactivated before the first OnDestroy, so those callbacks find every
    // object of it inactive but still in memory.
    for (GameObject* object : subtree) {
        for (size_t i = 0; i < object->components.size(); ++i) object->DeactivateComponent(*object->components[i]);
        object->activeInHierarchy = false;
    }
    for (GameObject* object : subtree) {
        // Walked by index with the size read afresh, since a callback may add components to the
        // object.
        for (size_t i = 0; i < object->components.size(); ++i) {
            Component& component = *object->components[i];
            StopScheduled(component);
            if (component.awakened) CallSafely(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    // OnDestroy may have re-parented things; detach the root last.
    root.GetTransform().DetachFromParent();
    // Membership was fixed before the callbacks, so an object that OnDestroy moved out of the
    // subtree still goes with it. The set lets one pass per list clear the slots of all doomed
    // components.
    std::unordered_set<const GameObject*> doomed(subtree.begin(), subtree.end());
    hasEmptySlots = true;
    for (auto* list : {&components, &updateList, &lateUpdateList, &fixedUpdateList}) {
        for (Component*& slot : *list) {
            if (slot && doomed.count(&slot->GetGameObject())) slot = nullptr;
        }
    }
    for (GameObject* object : subtree) {
        // Children detach from each other so no transform points at freed memory during teardown.
        object->GetTransform().children.clear();
    }
    objects.erase(std::remove_if(objects.begin(), objects.end(), [&](const auto& o) { return doomed.count(o.get()) > 0; }),
                  objects.end());
}

void Scene::MoveObjectTo(GameObject& root, Scene& target) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* object : subtree) {
        // Only ownership moves, not the object itself, so pointers to it and its components stay
        // valid.
        auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
        if (it == objects.end()) continue;
        target.objects.push_back(std::move(*it));
        objects.erase(it);
        object->scene = &target;
        for (auto& component : object->components) {
            // The old lists get null slots and the target's lists get the component at their end,
            // where it runs after those already there.
            RemoveFromLists(*component);
            target.AddToLists(*component);
            if (component->startQueued) {
                // Cleared first, as QueueStart would otherwise take the component for queued and
                // ignore it. The entry left in the old queue is skipped by RunStarts.
                component->startQueued = false;
                target.QueueStart(*component);
            }
        }
    }
}

void Scene::DestroyAll() {
    if (objects.empty()) {
        systems.clear();
        return;
    }
    closing = true;
    for (const auto& object : objects) {
        for (size_t i = 0; i < object->components.size(); ++i) object->DeactivateComponent(*object->components[i]);
        object->activeInHierarchy = false;
    }
    // An index loop, so objects created by an OnDestroy are reached as well and get their own
    // OnDestroy calls.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& object = *objects[i];
        for (size_t c = 0; c < object.components.size(); ++c) {
            Component& component = *object.components[c];
            StopScheduled(component);
            if (component.awakened) CallSafely(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    // The lists and both directions of the transform links are cleared before any object is freed,
    // because objects are freed one by one and must not reach one that has already gone.
    for (auto* list : {&components, &updateList, &lateUpdateList, &fixedUpdateList}) list->clear();
    for (const auto& object : objects) object->GetTransform().children.clear();
    for (const auto& object : objects) object->GetTransform().parent = nullptr;
    objects.clear();
    // Systems go after the objects, whose OnDestroy may still talk to them.
    systems.clear();
}

}  // namespace engine
