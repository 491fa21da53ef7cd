// Resource lookup, the shared asset cache, and prefab instantiation.
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Turns resource paths into shared assets and live objects. One process-wide state holds the two
// roots, the loaders and both caches; a type's loader must be registered before its first load.
// Instantiation takes two passes per prefab: CreateNode builds objects and components and queues
// their field values, then InstantiateRoots applies the queue, with an InstantiationContext
// resolving object paths. A nested prefab goes through both passes with a context of its own
// before the outer node continues.
struct ResourceState {
    std::filesystem::path dataRoot;
    std::filesystem::path generatedRoot;
    std::unordered_map<std::type_index, Resources::Loader> loaders;
    // The type is part of the key, so one path can hold assets of several types, and the cast from
    // void in Load gets back the type that was stored.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::map<std::string, std::shared_ptr<const Prefab>> prefabs;
};

ResourceState& State() {
    // Built on first use, so other statics can register loaders during their own initialisation.
    // The environment variable is read that one time.
    static ResourceState state = [] {
        ResourceState s;
        const char* fromEnvironment = std::getenv("VELMORA_DATA_ROOT");
        s.dataRoot = fromEnvironment ? fromEnvironment : VELMORA_SOURCE_DATA_DIR;
        s.generatedRoot = VELMORA_GENERATED_DATA_DIR;
        return s;
    }();
    return state;
}

class InstantiationContext final : public PrefabContext {
public:
    std::map<std::string, GameObject*> objects;

    [[nodiscard]] GameObject* ResolveObject(const std::string& path) const override {
        auto it = objects.find(path);
        return it == objects.end() ? nullptr : it->second;
    }
    [[nodiscard]] std::shared_ptr<void> LoadAsset(const std::type_info& type, const std::string& path) const override {
        return Resources::LoadErased(type, path);
    }
};

// Both pointers are borrowed: the description lies inside the prefab, which must stay alive until
// the queue is applied.
struct PendingFields {
    Component* component;
    const PrefabComponent* description;
};

// A nested prefab's objects were mapped in its own context, so they are entered again under the
// outer path: a root at Car with a child Body gives Car and Car/Body. emplace keeps the first
// entry, so of siblings sharing a name only the first can be found by path.
void MapSubtree(GameObject& object, const std::string& path, InstantiationContext& context) {
    context.objects.emplace(path, &object);
    Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        GameObject& child = transform.GetChild(i)->GetGameObject();
        MapSubtree(child, path + "/" + child.name, context);
    }
}

GameObject* InstantiateRoots(const Prefab& prefab, Scene& scene, Transform* parent, std::vector<GameObject*>* all,
                             int depth);

// The depth counts nested prefabs, not levels of children, which receive it unchanged. Null means
// the nested prefab could not be made; a parent node then goes on without this child.
GameObject* CreateNode(const Prefab& prefab, const PrefabNode& node, Scene& scene, Transform* parent,
                       const std::string& path, InstantiationContext& context, std::vector<PendingFields>& pending,
                       int depth) {
    GameObject* object = nullptr;
    if (!node.nestedPrefab.empty()) {
        // Top-level calls start at 0, so a prefab that contains itself is opened down to depth 17,
        // where this check ends the recursion.
        if (depth > 16) {
            Log::Error(prefab.sourceName + ": prefab '" + node.nestedPrefab + "' nests too deeply (a cycle?)");
            return nullptr;
        }
        auto nested = Resources::LoadPrefab(node.nestedPrefab);
        if (!nested) return nullptr;
        // The nested fields are already applied when this returns, against the nested prefab's own
        // paths, so they cannot refer to objects of the outer prefab.
        object = InstantiateRoots(*nested, scene, parent, nullptr, depth + 1);
        if (!object) return nullptr;
        object->name = node.name;
    } else {
        object = scene.CreateGameObject(node.name, parent);
    }
    // A nested root tagged Wheel stays Wheel when the node gives no tag. Writing Untagged or layer
    // 0 in the node does not override it either, since those equal the defaults. Position,
    // rotation and scale are replaced in every case.
    object->tag = node.nestedPrefab.empty() || node.tag != "Untagged" ? node.tag : object->tag;
    object->layer = node.nestedPrefab.empty() || node.layer != 0 ? node.layer : object->layer;
    object->GetTransform().SetLocalPositionAndRotation(node.position, node.rotation);
    object->GetTransform().SetLocalScale(node.scale);
    if (!node.nestedPrefab.empty()) MapSubtree(*object, path, context);
    context.objects.emplace(path, object);
    for (const PrefabComponent& description : node.components) {
        Component* component = object->AddComponent(description.type->create(), description.type->type);
        if (!description.enabled) component->SetEnabled(false);
        pending.push_back({component, &description});
    }
    for (const PrefabNode& child : node.children) {
        CreateNode(prefab, child, scene, &object->GetTransform(), path + "/" + child.name, context, pending, depth);
    }
    if (!node.active) object->SetActive(false);
    return object;
}

GameObject* InstantiateRoots(const Prefab& prefab, Scene& scene, Transform* parent, std::vector<GameObject*>* all,
                             int depth) {
    // Declared first and so destroyed last: the batch stays open until the fields below have been
    // applied.
    Scene::ActivationBatch batch(scene);
    InstantiationContext context;
    std::vector<PendingFields> pending;
    GameObject* first = nullptr;
    for (const PrefabNode& root : prefab.roots) {
        GameObject* object = CreateNode(prefab, root, scene, parent, root.name, context, pending, depth);
        // Failed roots are passed over, so the result is the first root that was made, or null if
        // there was none.
        if (!first) first = object;
        if (all && object) all->push_back(object);
    }
    // Fields are set once every object exists, so references can point anywhere in the prefab.
    for (const PendingFields& entry : pending) {
        for (const auto& [binding, value] : entry.description->fields) {
            std::string error;
            // A refused value is logged and the remaining fields still apply; the object is kept.
            if (!binding->apply(*entry.component, value, context, error)) {
                Log::Error(prefab.sourceName + ": " + entry.description->where + ": field '" + binding->name + "': " + error);
            }
        }
    }
    return first;
}

}  // namespace

void Resources::SetDataRoot(std::filesystem::path root) {
    State().dataRoot = std::move(root);
    // Cache keys hold the resource path, not the file, so entries from the old root would hide
    // files under the new one.
    ClearCache();
}

const std::filesystem::path& Resources::GetDataRoot() { return State().dataRoot; }

void Resources::SetGeneratedDataRoot(std::filesystem::path root) {
    State().generatedRoot = std::move(root);
    ClearCache();
}

const std::filesystem::path& Resources::GetGeneratedDataRoot() { return State().generatedRoot; }

// Roots form the outer loop, so every extension is tried under the data root first: x.jpg there
// wins over a generated x.png even if .png is listed first.
std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::initializer_list<const char*> extensions) {
    // Resource paths stay inside the data folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return std::nullopt;
    for (const std::filesystem::path* root : {&State().dataRoot, &State().generatedRoot}) {
        // Joined to an empty root, the path would be looked up in the working directory.
        if (root->empty()) continue;
        for (const char* extension : extensions) {
            std::filesystem::path candidate = *root / (std::string(path) + extension);
            // Passing an error code makes a failing lookup count as no file instead of throwing.
            std::error_code ignored;
            if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
        }
    }
    return std::nullopt;
}

void Resources::RegisterErasedLoader(const std::type_info& type, Loader loader) {
    // Registering a type again replaces its loader, but assets already cached stay until
    // ClearCache.
    State().loaders[std::type_index(type)] = std::move(loader);
}

bool Resources::HasLoader(const std::type_info& type) { return State().loaders.count(std::type_index(type)) > 0; }

std::shared_ptr<void> Resources::LoadErased(const std::type_info& type, std::string_view path) {
    ResourceState& state = State();
    const auto key = std::make_pair(std::type_index(type), std::string(path));
    if (auto cached = state.cache.find(key); cached != state.cache.end()) return cached->second;
    auto loader = state.loaders.find(std::type_index(type));
    if (loader == state.loaders.end()) {
        Log::Error("no loader for " + ReadableTypeName(type) + " (resource '" + std::string(path) + "')");
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(path);
    // Failures are not cached, so a later call runs the loader, and logs, again.
    if (!asset) {
        Log::Error("resource '" + std::string(path) + "' (" + ReadableTypeName(type) + ") could not be loaded");
        return nullptr;
    }
    state.cache.emplace(key, asset);
    return asset;
}

void Resources::ClearCache() {
    State().cache.clear();
    State().prefabs.clear();
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(std::string_view path) {
    ResourceState& state = State();
    if (auto cached = state.prefabs.find(std::string(path)); cached != state.prefabs.end()) return cached->second;
    auto file = Locate(path, {".json"});
    if (!file) {
        Log::Error("resource '" + std::string(path) + "' not found under " + state.dataRoot.string());
        return nullptr;
    }
    // Binary mode leaves line endings unconverted, so byte offsets in parse errors match the file
    // on disk.
    std::ifstream stream(*file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    Result<std::shared_ptr<Prefab>> parsed = Prefab::Parse(text.str(), file->string());
    if (!parsed) {
        Log::Error(parsed.Failure().message);
        return nullptr;
    }
    std::shared_ptr<const Prefab> prefab = parsed.Take();
    state.prefabs.emplace(std::string(path), prefab);
    return prefab;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    // This local pointer keeps the prefab alive during instantiation even if the cache is cleared
    // meanwhile.
    auto prefab = LoadPrefab(path);
    if (!prefab) return nullptr;
    Scene* scene = parent ? &parent->GetGameObject().GetScene() : SceneManager::Get().GetActiveScene();
    if (!scene) {
        Log::Error("cannot instantiate '" + std::string(path) + "': no active scene");
        return nullptr;
    }
    return Instantiate(*prefab, *scene, parent);
}

GameObject* Resources::Instantiate(const Prefab& prefab, Scene& scene, Transform* parent) {
    return InstantiateRoots(prefab, scene, parent, nullptr, 0);
}

std::vector<GameObject*> Resources::InstantiateAll(const Prefab& prefab, Scene& scene, Transform* parent) {
    std::vector<GameObject*> all;
    // Roots that failed are left out, so positions in the list can differ from those in
    // prefab.roots.
    InstantiateRoots(prefab, scene, parent, &all, 0);
    return all;
}

}  // namespace engine
