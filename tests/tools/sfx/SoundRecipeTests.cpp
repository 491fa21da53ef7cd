// The synthesised game sounds: audible without clipping, loops that join cleanly, engine tones that rumble,
// the same on every build, and written by the build where the clip loader finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDirectory.h"
#include "tools/sfx/Filter.h"
#include "tools/sfx/SoundRecipes.h"
#include "tools/sfx/Waves.h"

namespace sfx {

// Parameterised cases print as their sound's name.
void PrintTo(const SoundRecipe& recipe, std::ostream* os) { *os << recipe.name; }

namespace {

// The result refers into the list that AllSounds returns. An unknown name throws, so a test that
// names a removed sound fails instead of checking nothing.
const SoundRecipe& Recipe(const std::string& name) {
    for (const SoundRecipe& recipe : AllSounds()) {
        if (recipe.name == name) return recipe;
    }
    throw std::runtime_error("no sound " + name);
}

class EverySound : public ::testing::TestWithParam<SoundRecipe> {};

// The result becomes part of a GoogleTest test name, which allows only letters, digits and
// underscores, so sound names are bound to those too.
std::string RecipeName(const ::testing::TestParamInfo<SoundRecipe>& param) { return param.param.name; }

TEST_P(EverySound, IsAudibleAndDoesNotClip) {
    const Sound sound = GetParam().make();
    EXPECT_TRUE(sound.channels == 1 || sound.channels == 2);
    // Samples of the channels are interleaved, so a stereo sound with an odd count would end in
    // half a frame.
    EXPECT_EQ(sound.samples.size() % static_cast<std::size_t>(sound.channels), 0u);
    EXPECT_GE(sound.Seconds(), 0.02);
    EXPECT_LE(sound.Seconds(), 30.0);
    float peak = 0.0f;
    for (float sample : sound.samples) {
        // This has to come before the peak: std::max keeps the old peak when the sample is not a
        // number, so a broken sample would otherwise go unnoticed.
        ASSERT_TRUE(std::isfinite(sample));
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_GE(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
}

// The sounds expected to loop. A new loop must be added here, or the comparison with its loop flag
// fails.
const std::set<std::string> kLoops{"EngineIdle",  "EngineLoad", "ReverseBeeper",
                                   "BrakeSqueal", "MusicLevel", "MusicGarage"};

// A loop's last sample leads into its first: the step between them must look like any other step of the sound,
// not a click. A sound played once must die away rather than stop mid-wave.
TEST_P(EverySound, LoopsJoinWithoutAClickAndOneShotsDieAway) {
    const Sound sound = GetParam().make();
    ASSERT_EQ(sound.loop, kLoops.count(GetParam().name) == 1);
    const auto channels = static_cast<std::size_t>(sound.channels);
    const std::size_t frames = sound.Frames();
    for (std::size_t channel = 0; channel < channels; ++channel) {
        const float first = sound.samples[channel];
        // With two channels and 100 frames, channel 1 ends at sample 99 * 2 + 1 = 199.
        const float last = sound.samples[(frames - 1) * channels + channel];
        if (!sound.loop) {
            EXPECT_LE(std::fabs(last), 0.02f) << "channel " << channel;
            continue;
        }
        std::vector<float> steps;
        for (std::size_t i = 1; i < frames; ++i) {
            steps.push_back(
                std::fabs(sound.samples[i * channels + channel] - sound.samples[(i - 1) * channels + channel]));
        }
        std::sort(steps.begin(), steps.end());
        // Of 1000 sorted steps this takes number 990. The largest is not used, because a single
        // click inside the sound would then raise the limit for the join.
        const float typicalLargeStep = steps[steps.size() * 99 / 100];
        // The small constant leaves room for rounding where a channel is nearly silent and its
        // typical step is about zero.
        EXPECT_LE(std::fabs(first - last), 2.0f * typicalLargeStep + 1e-4f) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Recipes, EverySound, ::testing::ValuesIn(AllSounds().begin(), AllSounds().end()), RecipeName);

TEST(SoundRecipeTest, MusicIsStereoAndAboutHalfAMinute) {
    for (const char* name : {"MusicLevel", "MusicGarage"}) {
        const Sound music = Recipe(name).make();
        EXPECT_EQ(music.channels, 2) << name;
        EXPECT_GE(music.Seconds(), 20.0) << name;
        EXPECT_LE(music.Seconds(), 30.0) << name;
    }
}

// The share of a loop's energy below a frequency.
double ShareBelow(const Sound& sound, double hz) {
    // The filter works on a copy, since the untouched samples are needed for the total.
    Sound low = sound;
    Filter filter(Filter::Kind::LowPass, hz);
    // The filter is captured by reference, so one filter runs through the whole loop instead of
    // starting afresh at each sample.
    FilterLoop(low, [&](float x) { return filter.Process(x); });
    double all = 0.0;
    double below = 0.0;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        all += double(sound.samples[i]) * sound.samples[i];
        below += double(low.samples[i]) * low.samples[i];
    }
    // Energy is the sum of squared samples, so 0.7 means that 70 percent of it survives the
    // low-pass. A silent sound would divide zero by zero; callers pass audible ones.
    return below / all;
}

TEST(SoundRecipeTest, EngineLoopsRumbleAndTheLoadedOneIsBrighter) {
    const double idle = ShareBelow(Recipe("EngineIdle").make(), 500.0);
    const double load = ShareBelow(Recipe("EngineLoad").make(), 500.0);
    EXPECT_GT(idle, 0.7);
    EXPECT_GT(load, 0.3);
    // The margin asks for a clear difference: with an idle share of 0.80 the loaded engine must
    // stay below 0.75.
    EXPECT_LT(load, idle - 0.05);
}

TEST(SoundRecipeTest, EveryBuildMakesTheSameSounds) {
    for (const char* name : {"EngineLoad", "Blast", "MusicGarage"}) {
        // Each recipe is run twice and compared sample by sample, so unseeded randomness or state
        // left over from the first run would show.
        EXPECT_EQ(Recipe(name).make().samples, Recipe(name).make().samples) << name;
    }
}

TEST(SoundRecipeTest, NamesAreUniqueResourceNames) {
    std::set<std::string> names;
    for (const SoundRecipe& recipe : AllSounds()) {
        EXPECT_TRUE(names.insert(recipe.name).second) << recipe.name;
        // The name is used as a file name before ".wav" and as the last part of a "Sounds/"
        // resource path, where a slash, dot or space would get in the way.
        EXPECT_EQ(std::string(recipe.name).find_first_of(" /."), std::string::npos) << recipe.name;
    }
}

TEST(GeneratedSoundsTest, TheBuildWroteEverySoundWhereTheClipLoaderLooks) {
    for (const SoundRecipe& recipe : AllSounds()) {
        const Sound sound = recipe.make();
        const engine::AudioClip clip =
            engine::AudioClip::LoadFile(std::string(VELMORA_GENERATED_SOUNDS_DIR) + "/" + recipe.name + ".wav");
        ASSERT_FALSE(clip.Empty()) << recipe.name;
        // The file is compared by channels, rate and length; the sample values are not.
        EXPECT_EQ(clip.Channels(), sound.channels) << recipe.name;
        EXPECT_EQ(clip.SampleRate(), kSampleRate) << recipe.name;
        EXPECT_EQ(clip.Frames(), sound.Frames()) << recipe.name;
    }

    // With a data root that has no sounds, "Sounds/..." resources come from the build's folder.
    const testsupport::TempDirectory empty("velmora-sfx-empty-root");
    engine::Resources::SetDataRoot(empty.Path());
    engine::RegisterAudioResources();
    const auto idle = engine::Resources::Load<engine::AudioClip>("Sounds/EngineIdle");
    ASSERT_NE(idle, nullptr);
    EXPECT_NEAR(idle->Length(), 1.0f, 1e-3f);
    // Emptying the cache keeps this clip from being handed to a later test that uses another data
    // root.
    engine::Resources::ClearCache();
}

}  // namespace
}  // namespace sfx
