// Scenes whose contents are a scene file under data/: the builder the scene manager calls instantiates it.
#pragma once

#include <string>

#include "engine/core/SceneManager.h"

namespace game {

class SceneFile {
public:
    // A builder that fills the scene with every object of the file at `resourcePath`; a missing or bad file
    // leaves the scene empty, with a log line.
    static engine::SceneManager::Builder Builder(std::string resourcePath);
};

}  // namespace game
