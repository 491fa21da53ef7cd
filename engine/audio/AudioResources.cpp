// The clip loader and the registration of the audio component types.
#include "engine/audio/AudioResources.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> LoadClipResource(std::string_view path) {
    // A missing file is reported by Resources; a malformed one by the decoder. Committed files under the data
    // root win over the ones the build generates.
    std::optional<std::filesystem::path> file = Resources::Locate(path, {".ogg", ".wav"});
    if (!file) return nullptr;
    AudioClip clip = AudioClip::LoadFile(file->string());
    if (clip.Empty()) return nullptr;
    return std::make_shared<AudioClip>(std::move(clip));
}

}  // namespace

void RegisterAudioResources() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    if (registry.Find("AudioSource") == nullptr) registry.Add<AudioSource>("AudioSource");
    if (registry.Find("AudioListener") == nullptr) registry.Add<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>(&LoadClipResource);
}

}  // namespace engine
