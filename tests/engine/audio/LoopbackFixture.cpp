// Test helpers for the audio layer.
#include "LoopbackFixture.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/AlListener.h"

namespace engine::test {

// Renders sound from a loopback device and reduces it to levels and frequencies that tests can
// compare. Buffers are interleaved stereo, so frame i has its left sample at 2 * i and its right
// one just after. LoopbackTest opens the device in SetUp, Listen pulls sound from it, and TearDown
// releases it before resetting the shared listener. An empty buffer measures as level zero.
StereoLevel MeasureLevel(const std::vector<float>& interleavedStereo) {
    StereoLevel level;
    const std::size_t frames = interleavedStereo.size() / 2;
    if (frames == 0) return level;
    for (std::size_t i = 0; i < frames; ++i) {
        level.left += double(interleavedStereo[2 * i]) * interleavedStereo[2 * i];
        level.right += double(interleavedStereo[2 * i + 1]) * interleavedStereo[2 * i + 1];
    }
    level.left = std::sqrt(level.left / double(frames));
    level.right = std::sqrt(level.right / double(frames));
    return level;
}

double MeasureFrequency(const std::vector<float>& interleavedStereo, int sampleRate, int channel) {
    const std::size_t frames = interleavedStereo.size() / 2;
    const auto at = [&](std::size_t frame) { return interleavedStereo[2 * frame + static_cast<std::size_t>(channel)]; };
    std::size_t first = 0;
    std::size_t last = 0;
    int crossings = 0;
    for (std::size_t i = 1; i < frames; ++i) {
        // Strictly below zero, then at or above: a sample of exactly zero counts once and silence
        // not at all.
        if (at(i - 1) < 0.0f && at(i) >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    // n crossings enclose n - 1 whole periods: 4 crossings from frame 100 to 400 at 44100 Hz give
    // 3 * 44100 / 300 = 441 Hz.
    return double(crossings - 1) * sampleRate / double(last - first);
}

AudioClip SineClip(double frequency, double seconds, double amplitude, int sampleRate) {
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * double(i) / sampleRate;
        // Amplitude 1 reaches 32767, the 16-bit limit, so a larger one would not fit.
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * std::sin(phase)));
    }
    return AudioClip::FromSamples("Sine", 1, sampleRate, std::move(samples));
}

std::vector<std::string> LinesOf(const LogCapture& log) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    const std::string& text = log.Text();
    // Text after the last newline is not returned; empty lines are.
    for (auto end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

void LoopbackTest::SetUp() {
    AlListener::Reset();
    device = AudioDevice::OpenLoopback(kTestRate);
    ASSERT_NE(device, nullptr);
}

void LoopbackTest::TearDown() {
    device.reset();
    AlListener::Reset();
}

std::vector<float> LoopbackTest::Listen(double seconds) {
    return device->Render(static_cast<std::size_t>(seconds * kTestRate));
}

// Drops 0.02 s, about 882 frames at 44100 Hz.
void LoopbackTest::Settle() { (void)Listen(0.02); }

}  // namespace engine::test
