// The recipes of the game's sounds. Loops last exactly one second or a whole number of bars and use only
// frequencies that fit a whole number of times into that, so they join without a click at any pitch.
#include "tools/sfx/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/sfx/Filter.h"
#include "tools/sfx/MusicLoop.h"
#include "tools/sfx/Random.h"
#include "tools/sfx/Waves.h"

namespace sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A running engine: firing harmonics with a little unevenness between cylinders, mechanical noise pulsing with
// the firing, and a soft saturation that thickens the low end.
struct EngineTone {
    double firingHz;  // whole hertz, as the loop is one second
    int harmonics;
    double rolloff;  // harmonic n has amplitude 1 / n^rolloff
    double lopeHz;   // the slow uneven beat of the cylinders, whole hertz
    double lopeDepth;
    double noiseCutoffHz;
    double noiseLevel;
    double drive;
    std::uint32_t seed;
};

Sound EngineLoop(const EngineTone& tone) {
    Sound sound = Silence(1.0, 1, true);
    Random random(tone.seed);
    std::vector<double> amplitude(static_cast<std::size_t>(tone.harmonics));
    std::vector<double> phase(amplitude.size());
    for (std::size_t n = 0; n < amplitude.size(); ++n) {
        amplitude[n] = (1.0 + 0.35 * random.Signed()) / std::pow(static_cast<double>(n + 1), tone.rolloff);
        phase[n] = random.Unit();
    }
    Sound noise = Silence(1.0, 1, true);
    for (float& sample : noise.samples) sample = random.Signed();
    Filter rumble(Filter::Kind::LowPass, tone.noiseCutoffHz, 0.9);
    FilterLoop(noise, [&](float x) { return rumble.Process(x); });

    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double harmonics = 0.0;
        for (std::size_t n = 0; n < amplitude.size(); ++n) {
            harmonics += amplitude[n] * std::sin(kTwoPi * (static_cast<double>(n + 1) * tone.firingHz * t + phase[n]));
        }
        const double lope = 1.0 - tone.lopeDepth * (0.5 + 0.5 * std::sin(kTwoPi * tone.lopeHz * t));
        const double firing = std::max(0.0, std::sin(kTwoPi * tone.firingHz * t));
        const double pulse = 0.55 + 0.45 * firing * firing;
        sound.samples[i] = static_cast<float>(lope * harmonics + tone.noiseLevel * pulse * noise.samples[i]);
    }
    // Saturation after levelling, so `drive` alone says how hard the sound is pushed.
    Normalise(sound, 1.0f);
    for (float& sample : sound.samples) sample = static_cast<float>(std::tanh(tone.drive * sample));
    Normalise(sound, 0.8f);
    return sound;
}

Sound EngineIdle() { return EngineLoop({30.0, 60, 1.15, 15.0, 0.25, 420.0, 6.0, 1.2, 11u}); }

Sound EngineLoad() { return EngineLoop({45.0, 90, 0.8, 15.0, 0.12, 1400.0, 9.0, 2.0, 23u}); }

Sound ReverseBeeper() {
    Sound sound = Silence(1.0, 1, true);
    Fill(sound, [](double t) {
        const float tone = 0.8f * SineWave(1200.0 * t) + 0.2f * SineWave(3600.0 * t);
        return Gate(t, 0.45, 0.006) * tone;
    });
    Normalise(sound, 0.7f);
    return sound;
}

Sound BrakeSqueal() {
    Sound sound = Silence(1.0, 1, true);
    Random random(31u);
    Sound hiss = Silence(1.0, 1, true);
    for (float& sample : hiss.samples) sample = random.Signed();
    Filter band(Filter::Kind::BandPass, 3100.0, 4.0);
    FilterLoop(hiss, [&](float x) { return band.Process(x); });
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A squeal wavers: frequency modulation at 5 Hz, loudness at 3 Hz.
        const double wobble = std::sin(kTwoPi * 5.0 * t);
        const double squeal =
            std::sin(kTwoPi * 2900.0 * t + 8.0 * wobble) + 0.3 * std::sin(kTwoPi * 5800.0 * t + 16.0 * wobble);
        const double level = 0.7 + 0.3 * std::sin(kTwoPi * 3.0 * t);
        sound.samples[i] = static_cast<float>(level * squeal + 0.6 * hiss.samples[i]);
    }
    Normalise(sound, 0.6f);
    return sound;
}

Sound Click() {
    Random random(41u);
    Filter air(Filter::Kind::HighPass, 2000.0);
    return Render(0.05, 0.7f, [&](double t) {
        const float tick = air.Process(random.Signed()) * Decay(t, 0.003);
        return tick + 0.6f * SineWave(1800.0 * t) * Decay(t, 0.008) + 0.3f * SineWave(400.0 * t) * Decay(t, 0.01);
    });
}

// A struck bell: a few partials, the higher ones dying sooner.
float Bell(double t, double hz) {
    if (t < 0.0) return 0.0f;
    const double attack = std::min(1.0, t / 0.003);
    const double partials = std::sin(kTwoPi * hz * t) * std::exp(-t / 0.6) +
                            0.5 * std::sin(kTwoPi * 2.0 * hz * t) * std::exp(-t / 0.35) +
                            0.25 * std::sin(kTwoPi * 3.0 * hz * t) * std::exp(-t / 0.2) +
                            0.12 * std::sin(kTwoPi * 4.2 * hz * t) * std::exp(-t / 0.1);
    return static_cast<float>(attack * partials);
}

struct Strike {
    double at;
    double midiNote;
    float gain;
};

Sound Bells(double seconds, std::initializer_list<Strike> strikes, float peak) {
    Sound sound = Silence(seconds);
    Fill(sound, [&](double t) {
        float sum = 0.0f;
        for (const Strike& strike : strikes) sum += strike.gain * Bell(t - strike.at, NoteHz(strike.midiNote));
        return sum * Gate(t, seconds, 0.05);
    });
    Normalise(sound, peak);
    return sound;
}

Sound LevelComplete() {
    // C major rising to the octave, then the chord rings under the top note.
    return Bells(1.8,
                 {{0.00, 72, 1.0f},
                  {0.11, 76, 1.0f},
                  {0.22, 79, 1.0f},
                  {0.33, 84, 1.2f},
                  {0.33, 72, 0.4f},
                  {0.33, 76, 0.4f},
                  {0.33, 79, 0.4f}},
                 0.85f);
}

Sound Park() { return Bells(0.9, {{0.0, 79, 1.0f}, {0.12, 84, 1.0f}}, 0.7f); }

Sound Coin() {
    Filter soften(Filter::Kind::LowPass, 6000.0);
    const double first = NoteHz(83);
    const double second = NoteHz(88);
    return Render(0.55, 0.6f, [&](double t) {
        const float a = t < 0.08 ? SquareWave(first * t, first / kSampleRate) * Gate(t, 0.08, 0.003) : 0.0f;
        const float b = SquareWave(second * t, second / kSampleRate) * Pluck(t - 0.08, 0.002, 0.15);
        return soften.Process(0.5f * (a + b)) * Gate(t, 0.55, 0.02);
    });
}

Sound FailBuzzer() {
    Filter tame(Filter::Kind::LowPass, 1500.0);
    return Render(0.75, 0.75f, [&](double t) {
        // Two detuned saws beat against each other: the harsh "wrong" buzz, in two pulses.
        const float buzz = SawWave(98.0 * t, 98.0 / kSampleRate) + SawWave(104.0 * t, 104.0 / kSampleRate);
        const float gate = Gate(t, 0.22, 0.008) + Gate(t - 0.30, 0.45, 0.008);
        return tame.Process(buzz) * gate;
    });
}

Sound AlertBuzzer() {
    Filter tame(Filter::Kind::LowPass, 2200.0);
    return Render(0.3, 0.7f, [&](double t) {
        const float buzz = SquareWave(220.0 * t, 220.0 / kSampleRate) + 0.5f * SawWave(233.0 * t, 233.0 / kSampleRate);
        return tame.Process(buzz) * Gate(t, 0.3, 0.01);
    });
}

Sound Blast() {
    Random random(53u);
    Filter roar(Filter::Kind::LowPass, 4000.0, 0.8);
    Filter crackle(Filter::Kind::BandPass, 2500.0, 2.0);
    double thumpPhase = 0.0;
    return Render(2.2, 0.95f, [&](double t) {
        // The roar darkens as it dies away; a falling thump underneath; sparse crackles on top.
        roar.SetCutoff(150.0 + 3850.0 * std::exp(-t / 0.25));
        const float body = roar.Process(random.Signed()) * Pluck(t, 0.004, 0.45);
        thumpPhase += (28.0 + 42.0 * std::exp(-t / 0.12)) / kSampleRate;
        const float thump = 1.4f * SineWave(thumpPhase) * Pluck(t, 0.002, 0.3);
        const float spark = random.Unit() < 0.004 * std::exp(-t / 0.5) ? random.Signed() * 6.0f : 0.0f;
        return (body + thump + crackle.Process(spark)) * Gate(t, 2.2, 0.1);
    });
}

Sound CarHit() {
    Random random(61u);
    Filter crunch(Filter::Kind::LowPass, 2500.0);
    return Render(0.9, 0.9f, [&](double t) {
        const float noise = crunch.Process(random.Signed()) * Pluck(t, 0.002, 0.12);
        const float thump = SineWave(60.0 * t) * Decay(t, 0.12);
        // Inharmonic partials: bent metal rather than a tone.
        const float clang =
            (SineWave(540.0 * t) + 0.7f * SineWave(1283.0 * t) + 0.5f * SineWave(2211.0 * t)) * 0.3f * Decay(t, 0.25);
        return (noise + thump + clang) * Gate(t, 0.9, 0.05);
    });
}

Sound GearShift() {
    Random random(71u);
    Filter body(Filter::Kind::BandPass, 1200.0, 1.5);
    return Render(0.25, 0.7f, [&](double t) {
        const float clunk = SineWave(90.0 * t) * Decay(t, 0.04);
        const float rattle = body.Process(random.Signed()) * Decay(t, 0.015);
        const float click = 0.4f * SineWave(3100.0 * t) * Decay(t - 0.03, 0.01) * (t > 0.03 ? 1.0f : 0.0f);
        return clunk + rattle + click;
    });
}

Sound EngineStart() {
    Random random(83u);
    Filter grind(Filter::Kind::BandPass, 700.0, 1.2);
    double firing = 0.0;
    return Render(1.4, 0.8f, [&](double t) {
        // The starter cranks (pulsing whirr) until the engine catches at 0.7 s and settles towards idle.
        const float crank = t < 0.75f ? (0.5f + 0.5f * SineWave(9.0 * t)) *
                                            (0.6f * SineWave(18.0 * t) + grind.Process(random.Signed()) * 1.5f)
                                      : 0.0f;
        const double rate = t < 0.7 ? 0.0 : 30.0 + 25.0 * std::exp(-(t - 0.7) / 0.2);
        firing += rate / kSampleRate;
        double engine = 0.0;
        for (int n = 1; n <= 12; ++n) engine += std::sin(kTwoPi * n * firing) / n;
        const double caught = t < 0.7 ? 0.0 : std::min(1.0, (t - 0.7) / 0.05);
        return (crank + static_cast<float>(caught * engine)) * Gate(t, 1.4, 0.15);
    });
}

Sound GameOver() {
    Filter warm(Filter::Kind::LowPass, 1800.0);
    const double notes[] = {67, 63, 60};
    return Render(1.4, 0.7f, [&](double t) {
        const int index = std::min(2, static_cast<int>(t / 0.3));
        const double start = 0.3 * index;
        const double span = index == 2 ? 0.78 : 0.28;
        // The last note sinks with a slow vibrato.
        const double hz = NoteHz(notes[index]) * (index == 2 ? 1.0 + 0.01 * std::sin(kTwoPi * 5.0 * (t - start)) : 1.0);
        const float tone = SawWave(hz * t, hz / kSampleRate) * Gate(t - start, span, 0.02);
        return warm.Process(tone);
    });
}

Sound Whoosh() {
    Random random(97u);
    Filter sweep(Filter::Kind::BandPass, 300.0, 1.5);
    return Render(0.8, 0.6f, [&](double t) {
        const double shape = std::sin(std::numbers::pi * t / 0.8);
        sweep.SetCutoff(300.0 + 2200.0 * shape * shape);
        return sweep.Process(random.Signed()) * static_cast<float>(shape * shape);
    });
}

Sound CounterTick() {
    return Render(0.03, 0.5f, [](double t) { return SineWave(2600.0 * t) * Decay(t, 0.004); });
}

// A soft two-note chime falling a fourth: a gentle "running low" notice rather than an alarm.
Sound Reserve() {
    return Bells(1.0, {{0.0, 72, 1.0f}, {0.18, 67, 1.0f}}, 0.6f);
}

// Another car's horn, two short honks: two detuned square tones through a boxy band-pass, like a horn's bell.
Sound Traffic() {
    Filter horn(Filter::Kind::BandPass, 900.0, 0.9);
    return Render(0.7, 0.7f, [&](double t) {
        const float tones = SquareWave(400.0 * t, 400.0 / kSampleRate) + SquareWave(500.0 * t, 500.0 / kSampleRate);
        const float gate = Gate(t, 0.18, 0.01) + Gate(t - 0.26, 0.4, 0.015);
        return horn.Process(tones) * gate;
    });
}

// A card turned over: a short swish of filtered noise that brightens, then a soft tap as it lands.
Sound OpenCard() {
    Random random(101u);
    Filter swish(Filter::Kind::BandPass, 1500.0, 1.2);
    return Render(0.3, 0.6f, [&](double t) {
        swish.SetCutoff(1500.0 + 4500.0 * std::min(1.0, t / 0.12));
        const float air = swish.Process(random.Signed()) * Gate(t, 0.14, 0.03);
        const float tap = 0.8f * SineWave(700.0 * t) * Decay(t - 0.13, 0.012) * (t > 0.13 ? 1.0f : 0.0f);
        return air + tap;
    });
}

// A laser-beam alarm: three fast rising whoops.
Sound RayAlarm() {
    double phase = 0.0;
    return Render(0.9, 0.65f, [&](double t) {
        const double within = std::fmod(t, 0.3);
        phase += (700.0 + 1500.0 * within / 0.3) / kSampleRate;
        return (SineWave(phase) + 0.25f * SineWave(3.0 * phase)) * Gate(within, 0.26, 0.01);
    });
}

// The engine catching at once (no cranking): a key click, a quick rev and the fall to idle.
Sound EngineOn() {
    double firing = 0.0;
    return Render(1.0, 0.8f, [&](double t) {
        const float key = 0.5f * SineWave(2400.0 * t) * Decay(t, 0.006);
        const double catchAt = 0.08;
        const double since = t - catchAt;
        const double rate = since < 0.0 ? 0.0 : 30.0 + 40.0 * std::exp(-since / 0.18) * std::min(1.0, since / 0.05);
        firing += rate / kSampleRate;
        double engine = 0.0;
        for (int n = 1; n <= 12; ++n) engine += std::sin(kTwoPi * n * firing) / n;
        const double caught = since < 0.0 ? 0.0 : std::min(1.0, since / 0.03);
        return (key + static_cast<float>(caught * engine)) * Gate(t, 1.0, 0.2);
    });
}

Sound MusicLevel() { return MusicLoop(LevelMusicStyle()); }

Sound MusicGarage() { return MusicLoop(GarageMusicStyle()); }

const SoundRecipe kSounds[] = {
    {"EngineIdle", "car engine at idle (loop, pitch follows rpm)", &EngineIdle},
    {"EngineLoad", "car engine under throttle (loop, pitch follows rpm)", &EngineLoad},
    {"ReverseBeeper", "reversing beeper (loop)", &ReverseBeeper},
    {"BrakeSqueal", "brake squeal (loop)", &BrakeSqueal},
    {"Click", "button click", &Click},
    {"LevelComplete", "level complete jingle", &LevelComplete},
    {"Park", "car reached the parking slot", &Park},
    {"Coin", "coin / item claimed chime", &Coin},
    {"FailBuzzer", "level failed buzzer", &FailBuzzer},
    {"AlertBuzzer", "a counted hit", &AlertBuzzer},
    {"GameOver", "fail sequence", &GameOver},
    {"CarHit", "the hit that fails the level", &CarHit},
    {"Blast", "mine explosion", &Blast},
    {"GearShift", "gear change", &GearShift},
    {"EngineStart", "engine start at the beginning of a level", &EngineStart},
    {"Whoosh", "garage entrance", &Whoosh},
    {"CounterTick", "counter tick", &CounterTick},
    {"Reserve", "a gentle running-low notice", &Reserve},
    {"Traffic", "another car's horn", &Traffic},
    {"OpenCard", "a card turned over", &OpenCard},
    {"RayAlarm", "laser-beam alarm", &RayAlarm},
    {"EngineOn", "the engine catching at once, without cranking", &EngineOn},
    {"MusicLevel", "level music (loop)", &MusicLevel},
    {"MusicGarage", "garage music (loop)", &MusicGarage},
};

}  // namespace

std::span<const SoundRecipe> AllSounds() { return kSounds; }

}  // namespace sfx
