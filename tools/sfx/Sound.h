// A synthesised sound: float samples at the tool's rate, mono or interleaved stereo, and whether it loops.
#pragma once

#include <cstddef>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 44100;

struct Sound {
    int channels = 1;
    bool loop = false;
    std::vector<float> samples;

    [[nodiscard]] std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    [[nodiscard]] double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
};

// A silent sound of the given length.
Sound Silence(double seconds, int channels = 1, bool loop = false);

// Frame index of a time in seconds.
std::size_t FrameAt(double seconds);

// Adds value at frame (and channel) of a sound; frames past the end wrap to the start when the sound loops (so
// tails ring on across the loop point) and are dropped otherwise.
void AddAt(Sound& sound, std::size_t frame, int channel, float value);

// Scales so the largest magnitude is peak (a silent sound stays silent).
void Normalise(Sound& sound, float peak);

}  // namespace sfx
