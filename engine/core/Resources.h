// Resources by path under data/ ("Data/Levels/Lv 12", "Car/Car1"): typed asset loaders with a shared cache,
// and prefabs instantiated into scenes.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class Scene;
class Transform;

class Resources {
public:
    using Loader = std::function<std::shared_ptr<void>(std::string_view path)>;

    // The data root holds the committed resources; the generated root holds what the build makes (sounds, icons).
    // Defaults: $VELMORA_DATA_ROOT or the source tree's data/, and the build tree's data/.
    static void SetDataRoot(std::filesystem::path root);
    [[nodiscard]] static const std::filesystem::path& GetDataRoot();
    static void SetGeneratedDataRoot(std::filesystem::path root);
    [[nodiscard]] static const std::filesystem::path& GetGeneratedDataRoot();
    // The file of a resource path: the path plus the first extension that exists, under the data root and then
    // under the generated root.
    [[nodiscard]] static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                                     std::initializer_list<const char*> extensions);

    // Registers how assets of type T load; later loads of the same path return the cached, shared asset.
    template <typename T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(std::string_view path)> loader) {
        RegisterErasedLoader(typeid(T), [loader = std::move(loader)](std::string_view path) -> std::shared_ptr<void> {
            return loader(path);
        });
    }
    // The shared asset at a path; null (with one log line naming the path) when missing or malformed.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    [[nodiscard]] static std::shared_ptr<void> LoadErased(const std::type_info& type, std::string_view path);
    [[nodiscard]] static bool HasLoader(const std::type_info& type);
    // Forgets cached assets (they stay alive while used).
    static void ClearCache();

    [[nodiscard]] static std::shared_ptr<const Prefab> LoadPrefab(std::string_view path);
    // An independent copy of the prefab's first root object, under `parent` (or at the top of the active scene).
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, Scene& scene, Transform* parent = nullptr);
    // Every root of the prefab (scene files have several).
    static std::vector<GameObject*> InstantiateAll(const Prefab& prefab, Scene& scene, Transform* parent = nullptr);

private:
    static void RegisterErasedLoader(const std::type_info& type, Loader loader);
};

}  // namespace engine
