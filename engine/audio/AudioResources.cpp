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

std::filesystem::path& GeneratedRoot() {
#ifdef VELMORA_GENERATED_DATA_DIR
    static std::filesystem::path root = VELMORA_GENERATED_DATA_DIR;
#else
    static std::filesystem::path root;
#endif
    return root;
}

// The file of a sound resource, or nothing; the data root wins so shipped files can replace generated ones.
std::optional<std::filesystem::path> LocateSound(std::string_view path) {
    if (auto file = Resources::Locate(path, {".ogg", ".wav"})) return file;
    const std::filesystem::path& fallback = GeneratedRoot();
    if (fallback.empty() || path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const char* extension : {".ogg", ".wav"}) {
        std::filesystem::path candidate = fallback / (std::string(path) + extension);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<AudioClip> LoadClipResource(std::string_view path) {
    // A missing file is reported by Resources; a malformed one by the decoder.
    std::optional<std::filesystem::path> file = LocateSound(path);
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

void SetGeneratedDataRoot(std::filesystem::path root) { GeneratedRoot() = std::move(root); }

const std::filesystem::path& GetGeneratedDataRoot() { return GeneratedRoot(); }

}  // namespace engine
