// Makes sound part of the resource and prefab world: the clip loader and the audio component types.
#pragma once

#include <filesystem>

namespace engine {

// Registers the components "AudioSource" and "AudioListener" and the loader of AudioClip resources: the path
// "Sounds/EngineIdle" is Sounds/EngineIdle.ogg or .wav under the data root, else under the generated data root.
// Safe to call more than once.
void RegisterAudioResources();

// Where sounds made at build time are found when the data root lacks them; by default the build tree's data
// folder. An empty path turns the fallback off.
void SetGeneratedDataRoot(std::filesystem::path root);
[[nodiscard]] const std::filesystem::path& GetGeneratedDataRoot();

}  // namespace engine
