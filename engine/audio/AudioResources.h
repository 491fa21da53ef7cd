// Makes sound part of the resource and prefab world: the clip loader and the audio component types.
#pragma once

namespace engine {

// Registers the components "AudioSource" and "AudioListener" and the loader of AudioClip resources: the path
// "Sounds/EngineIdle" is Sounds/EngineIdle.ogg or .wav under the data root, else under the generated data root
// (see Resources). Safe to call more than once.
void RegisterAudioResources();

}  // namespace engine
