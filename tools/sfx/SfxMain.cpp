// velmora_sfx: writes every game sound as a WAV file into OUTPUT_DIR/Sounds (run by the build).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "tools/sfx/SoundRecipes.h"

namespace {

// Renders the recipes in turn, converts their float samples to 16-bit and writes one WAV file for
// each. The folder is created before any sound is rendered, and the first failed write stops the
// run with earlier files left in place. The exit code is 2 for wrong arguments and 1 for a folder
// or write failure.
std::vector<std::int16_t> ToPcm(const sfx::Sound& sound) {
    std::vector<std::int16_t> pcm(sound.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Clamping comes before scaling so that the result fits 16 bits: 1.0 becomes 32767 and
        // -1.0 becomes -32767.
        const float clamped = std::max(-1.0f, std::min(1.0f, sound.samples[i]));
        pcm[i] = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    }
    return pcm;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_sfx OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "velmora_sfx: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const sfx::SoundRecipe& recipe : sfx::AllSounds()) {
        const sfx::Sound sound = recipe.make();
        const std::string path = (folder / (std::string(recipe.name) + ".wav")).string();
        if (!engine::WriteWavFile(path, sound.channels, sfx::kSampleRate, ToPcm(sound))) return 1;
    }
    return 0;
}
