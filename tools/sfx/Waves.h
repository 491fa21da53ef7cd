// Oscillators, envelopes and helpers the sound recipes are built from.
#pragma once

#include <functional>

#include "tools/sfx/Sound.h"

namespace sfx {

// Phases are in cycles (0..1 is one period).
float SineWave(double phase);
// Band-limited sawtooth and square (PolyBLEP): `step` is the phase advance per sample (frequency / rate).
float SawWave(double phase, double step);
float SquareWave(double phase, double step);

// Frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(double midiNote);

// exp(-t / tau): 1 at t = 0.
float Decay(double t, double tau);
// A linear rise over `attack` seconds, then Decay.
float Pluck(double t, double attack, double tau);
// Raised-cosine fade over `length` seconds at both ends of a span of `span` seconds (0 outside it).
float Gate(double t, double span, double length);

// Runs a filter over a looping mono sound twice round and keeps the second pass, so the filter's state at the
// loop point is the one it would have there anyway: the loop stays seamless.
void FilterLoop(Sound& sound, const std::function<float(float)>& filter);

// Writes `make(t)` for every frame of a mono sound (t in seconds).
void Fill(Sound& sound, const std::function<float(double)>& make);
// A mono sound played once: `make(t)` for every frame, normalised to peak.
Sound Render(double seconds, float peak, const std::function<float(double)>& make);

}  // namespace sfx
