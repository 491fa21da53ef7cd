// Test helpers for the audio layer: a loopback device, test tones, level and pitch measurement, log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine::test {

inline constexpr int kTestRate = 44100;

// Root-mean-square level of each channel of an interleaved stereo span.
struct StereoLevel {
    double left = 0.0;
    double right = 0.0;
    double Mean() const { return 0.5 * (left + right); }
};
StereoLevel MeasureLevel(const std::vector<float>& interleavedStereo);

// One channel's (0 left, 1 right) fundamental frequency from its upward zero crossings.
double MeasureFrequency(const std::vector<float>& interleavedStereo, int sampleRate, int channel = 0);

// Names a parameterised case after its `name` field.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// A mono sine tone.
AudioClip SineClip(double frequency, double seconds, double amplitude, int sampleRate = kTestRate);

// The lines a capture holds.
std::vector<std::string> LinesOf(const LogCapture& log);

// A fresh loopback device and listener for each test.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Mixes the next seconds of sound.
    std::vector<float> Listen(double seconds);
    // Mixes and drops a little, so fades that follow a state change are over before measuring.
    void Settle();

    std::unique_ptr<AudioDevice> device;
};

}  // namespace engine::test
