// Scenes registered by name and build index; asynchronous loads that replace the active scene a frame later.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// The state of a requested scene load, as the requester can poll it.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The running engine's scene manager.
    [[nodiscard]] static SceneManager& Get();

    // A builder fills a fresh scene (creates objects, instantiates prefabs). Re-registering a name replaces it.
    void Register(std::string name, int buildIndex, Builder builder);
    [[nodiscard]] bool IsRegistered(std::string_view name) const;
    [[nodiscard]] int GetBuildIndex(std::string_view name) const;
    // Every registered scene's name, in build-index order (--help lists them).
    [[nodiscard]] std::vector<std::string> GetRegisteredNames() const;

    // The load completes at the start of a later frame: the old scene's objects are destroyed, the new one's created.
    // An unknown scene logs an error and returns null.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Reloads the active scene (by its build index), asynchronously like any load.
    std::shared_ptr<AsyncOperation> ReloadActiveScene();
    // Replaces the active scene at once; for start-up and tools. From inside a frame or a scene change (an
    // Update, a builder, an OnDestroy) it would free what is being walked: that is asserted, and the load
    // is queued for the next frame instead. False (with a log line) for an unknown scene.
    bool LoadSceneNow(std::string_view name);

    [[nodiscard]] Scene* GetActiveScene() const { return active.get(); }
    [[nodiscard]] Scene& GetPersistentScene() const { return *persistent; }
    [[nodiscard]] bool HasPendingLoad() const { return !pending.empty(); }

    // Frame step 2: completes the oldest pending load, if any.
    void CompletePendingLoad();
    // Destroys every scene's objects, the persistent ones too; the manager stays usable during their OnDestroy.
    void UnloadAll();

    // While one is alive, the scenes are being walked (a frame runs, a scene is replaced or unloaded).
    class WalkScope {
    public:
        explicit WalkScope(SceneManager& walked) : scenes(walked) { ++scenes.walkDepth; }
        ~WalkScope() { --scenes.walkDepth; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        SceneManager& scenes;
    };

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    struct Request {
        const Entry* entry;
        std::shared_ptr<AsyncOperation> operation;
    };
    [[nodiscard]] const Entry* FindEntry(std::string_view name) const;
    [[nodiscard]] const Entry* FindEntry(int buildIndex) const;
    void Replace(const Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries;
    std::deque<Request> pending;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int walkDepth = 0;
};

}  // namespace engine
