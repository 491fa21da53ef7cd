// Scene registration and the load queue.
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Keeps one persistent scene for the manager's whole life beside at most one active scene, which
// loads replace. Scenes are registered as a name, a build index and a builder. A load request
// waits in a queue until CompletePendingLoad takes it, one per call, and Replace then destroys the
// old scene and lets the builder fill a new one. A depth counter, raised by WalkScope, tells
// LoadSceneNow whether replacing at once is possible or the load has to be queued.
SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
    // Raises the depth, so a LoadSceneNow called from an OnDestroy is queued instead of replacing
    // the scene under the walk.
    WalkScope walk(*this);
    // Emptied in place, so that the scenes' OnDestroy moments still find both of them.
    if (active) active->DestroyAll();
    persistent->DestroyAll();
    active.reset();
}

SceneManager& SceneManager::Get() {
    Engine* engine = Engine::Current();
    // The assertion yields its condition, so a failed one falls through to the detached manager
    // and callers still get a valid reference.
    if (VELMORA_ASSERT(engine != nullptr, "SceneManager::Get without a running engine")) return engine->GetSceneManager();
    // A manager of no engine, kept for good: it knows no scenes, so the misuse goes no further.
    static SceneManager* const detached = new SceneManager();
    return *detached;
}

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    for (auto& entry : entries) {
        if (entry->name == name) {
            // Updated in place: queued requests hold pointers to the entry, and a load already
            // waiting will run the new builder.
            entry->buildIndex = buildIndex;
            entry->builder = std::move(builder);
            return;
        }
    }
    // Each entry has its own allocation, so those pointers also survive the vector's growth.
    entries.push_back(std::make_unique<Entry>(Entry{std::move(name), buildIndex, std::move(builder)}));
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindEntry(name) != nullptr; }

int SceneManager::GetBuildIndex(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    return entry ? entry->buildIndex : -1;
}

std::vector<std::string> SceneManager::GetRegisteredNames() const {
    std::vector<const Entry*> sorted;
    for (const auto& entry : entries) sorted.push_back(entry.get());
    // Stable, so scenes sharing an index stay in registration order: A(2), B(0), C(2) gives B, A,
    // C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->buildIndex < b->buildIndex; });
    std::vector<std::string> names;
    for (const Entry* entry : sorted) names.push_back(entry->name);
    return names;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const auto& entry : entries) {
        if (entry->name == name) return entry.get();
    }
    return nullptr;
}

// If several scenes share an index, the first registered wins.
const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    for (const auto& entry : entries) {
        if (entry->buildIndex == buildIndex) return entry.get();
    }
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Log::Error("scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The request shares the operation, so the caller may drop its copy at any time.
    pending.push_back({entry, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const Entry* entry = FindEntry(buildIndex);
    if (!entry) {
        Log::Error("no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    // Register keeps names unique, so the lookup by name ends at the same entry.
    return LoadSceneAsync(entry->name);
}

std::shared_ptr<AsyncOperation> SceneManager::ReloadActiveScene() {
    if (!active) {
        Log::Error("no active scene to reload");
        return nullptr;
    }
    return LoadSceneAsync(active->GetName());
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Log::Error("scene '" + std::string(name) + "' is not registered");
        return false;
    }
    if (!VELMORA_ASSERT(walkDepth == 0, "LoadSceneNow inside a frame or a scene change; it loads at the next frame")) {
        // Nobody polls this operation, but CompletePendingLoad writes to it unconditionally, so it
        // must exist. True here means accepted, not yet loaded.
        pending.push_back({entry, std::make_shared<AsyncOperation>()});
        return true;
    }
    Replace(*entry);
    return true;
}

void SceneManager::CompletePendingLoad() {
    if (pending.empty()) return;
    // Copied and popped before the scene changes, since a builder or an OnDestroy may queue
    // further loads; those wait for a later call.
    Request request = pending.front();
    pending.pop_front();
    Replace(*request.entry);
    request.operation->progress = 1.0f;
    request.operation->isDone = true;
}

void SceneManager::Replace(const Entry& entry) {
    WalkScope walk(*this);
    // The old scene's objects are destroyed before the new scene's are created.
    active.reset();
    active = std::make_unique<Scene>(entry.name, entry.buildIndex);
    // Declared after walk and so closed before it: the new components awaken once the builder is
    // done, while the depth is still raised.
    Scene::ActivationBatch batch(*active);
    if (entry.builder) entry.builder(*active);
}

}  // namespace engine
