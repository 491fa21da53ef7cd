// Sound buffers of the sound tool.
#include "tools/sfx/Sound.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Creates, mixes and levels interleaved sample buffers. The length is fixed at creation; later
// sounds are summed into it, and levelling comes last because sums may pass full scale.
Sound Silence(double seconds, int channels, bool loop) {
    Sound sound;
    sound.channels = channels;
    sound.loop = loop;
    sound.samples.assign(FrameAt(seconds) * static_cast<std::size_t>(channels), 0.0f);
    return sound;
}

// Rounds to the nearest frame. The time must not be negative, as the unsigned result would wrap to
// a huge index.
std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kSampleRate)); }

void AddAt(Sound& sound, std::size_t frame, int channel, float value) {
    const std::size_t frames = sound.Frames();
    if (frames == 0) return;
    if (frame >= frames) {
        if (!sound.loop) return;
        // The remainder also handles tails longer than the whole loop.
        frame %= frames;
    }
    // Channels alternate within a frame: frame 10, channel 1 of a stereo sound is sample 21.
    sound.samples[frame * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(channel)] += value;
}

void Normalise(Sound& sound, float peak) {
    float largest = 0.0f;
    for (float sample : sound.samples) largest = std::max(largest, std::fabs(sample));
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& sample : sound.samples) sample *= scale;
}

}  // namespace sfx
