// Building a scene from its file.
#include "game/core/SceneFile.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace game {

// The lambda owns the path, since the scene manager calls it long after the argument is gone. The
// file is loaded at each call, not at registration, so a bad path shows up when the scene is
// built.
engine::SceneManager::Builder SceneFile::Builder(std::string resourcePath) {
    return [path = std::move(resourcePath)](engine::Scene& scene) {
        const auto prefab = engine::Resources::LoadPrefab(path);
        if (!prefab) {
            engine::Log::Error(scene.GetName() + ": the scene file '" + path +
                               "' could not be loaded; the scene is empty");
            return;
        }
        engine::Resources::InstantiateAll(*prefab, scene);
    };
}

}  // namespace game
