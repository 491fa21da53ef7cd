// Oscillators, envelopes and helpers of the sound recipes.
#include "tools/sfx/Waves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

namespace {

// The PolyBLEP correction that rounds off a waveform's jump over the sample on each side of it.
double Blep(double phase, double step) {
    // Just after the jump the correction runs from -1 back to 0 over one step.
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    // Just before the jump it climbs from 0 to 1, so a saw reaches 0 from both sides instead of
    // leaping from 1 to -1.
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Rounding down keeps negative phases in range too: -0.25 becomes 0.75.
double Wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

float SineWave(double phase) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)); }

float SawWave(double phase, double step) {
    const double p = Wrap(phase);
    return static_cast<float>(2.0 * p - 1.0 - Blep(p, step));
}

float SquareWave(double phase, double step) {
    const double p = Wrap(phase);
    const double naive = p < 0.5 ? 1.0 : -1.0;
    // The rising edge at 0 is corrected directly; the half-cycle shift brings the falling edge at
    // 0.5 to 0, where the same correction applies with its sign reversed.
    return static_cast<float>(naive + Blep(p, step) - Blep(Wrap(p + 0.5), step));
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz.
double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

float Decay(double t, double tau) { return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-t / tau)); }

float Pluck(double t, double attack, double tau) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    // Decay counts from the end of the attack, so both parts meet at 1.
    return Decay(t - attack, tau);
}

float Gate(double t, double span, double length) {
    if (t < 0.0 || t > span) return 0.0f;
    // Distance to the nearer end, so one curve shapes both fades: 0 at the end, 0.5 halfway
    // through length, 1 from there inwards.
    const double edge = std::min(t, span - t);
    if (edge >= length) return 1.0f;
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * edge / length));
}

void FilterLoop(Sound& sound, const std::function<float(float)>& filter) {
    // The first pass only warms up the filter's state, so the second starts as if the loop had
    // just ended and the seam does not click.
    for (float sample : sound.samples) (void)filter(sample);
    for (float& sample : sound.samples) sample = filter(sample);
}

void Fill(Sound& sound, const std::function<float(double)>& make) {
    // Calls make once per sample in time order, which recipes with filters or running phases
    // depend on. Time counts samples, not frames, so this suits mono sounds.
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        sound.samples[i] = make(static_cast<double>(i) / kSampleRate);
    }
}

Sound Render(double seconds, float peak, const std::function<float(double)>& make) {
    Sound sound = Silence(seconds);
    Fill(sound, make);
    Normalise(sound, peak);
    return sound;
}

}  // namespace sfx
