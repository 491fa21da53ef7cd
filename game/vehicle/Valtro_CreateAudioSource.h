// Makes the car's positional sound sources, each on its own object under the owner's "All Audio Sources".
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class Valtro_CreateAudioSource {
public:
    static constexpr const char* kHolderName = "All Audio Sources";

    // A new object named `name` at the owner's placement with a sound source: the distances, volume, clip and
    // looping given, Doppler level 0.5, fully positional unless both distances are 0 (then flat). It plays at
    // once when `playNow`; with `destroyAfterFinished` the object goes after the clip's length (at once
    // without a clip). It ends up under the owner's child "All Audio Sources", made on first use.
    static engine::AudioSource* NewAudioSource(float minDistance, float maxDistance, float volume,
                                               engine::GameObject& owner, const std::string& name,
                                               std::shared_ptr<engine::AudioClip> clip, bool loop, bool playNow,
                                               bool destroyAfterFinished);
};

}  // namespace game
