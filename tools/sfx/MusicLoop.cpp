// The background music synthesiser.
#include "tools/sfx/MusicLoop.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/Filter.h"
#include "tools/sfx/Random.h"
#include "tools/sfx/Waves.h"

namespace sfx {

namespace {

// Equal-power gains of a pan position from -1 (left) to 1 (right).
struct Pan {
    float left;
    float right;
    // The squares of the two gains add up to 1, so a note keeps its power wherever it sits:
    // position 0 gives about 0.707 on both sides, and -1 gives 1 on the left and 0 on the right.
    explicit Pan(float position)
        : left(static_cast<float>(std::cos((position + 1.0) * std::numbers::pi / 4.0))),
          right(static_cast<float>(std::sin((position + 1.0) * std::numbers::pi / 4.0))) {}
};

// Mixes a whole loop into one stereo buffer: Render walks the bars, RenderBar places the notes,
// and the instruments sum their samples in through Add. Plucks, snares and hats draw from the same
// random source, so adding, removing or reordering one of them changes the noise of those rendered
// after it.
class Track {
public:
    // Relies on the declaration order of the members: style, then beat, then the buffer sized from
    // both. Twelve bars at 120 beats a minute give 0.5 s * 4 * 12 = 24 s, or 1058400 frames.
    Track(const MusicStyle& musicStyle)
        : style(musicStyle),
          beat(60.0 / style.beatsPerMinute),
          sound(Silence(beat * 4.0 * static_cast<double>(style.bars.size()), 2, true)),
          random(style.seed) {}

    Sound Render() {
        for (std::size_t bar = 0; bar < style.bars.size(); ++bar) RenderBar(bar);
        // Levelling waits until the last bar is in, because overlapping notes, including tails
        // wrapped to the start, add up to a peak not known earlier.
        Normalise(sound, 0.8f);
        // Moves the buffer out of the member, so a Track can render only once.
        return std::move(sound);
    }

private:
    void Add(double seconds, std::size_t offset, float value, Pan pan) {
        // The start is rounded to a frame once and the offset counts whole frames from there, so a
        // note's samples stay adjacent.
        const std::size_t frame = FrameAt(seconds) + offset;
        AddAt(sound, frame, 0, value * pan.left);
        AddAt(sound, frame, 1, value * pan.right);
    }

    void RenderBar(std::size_t bar) {
        const Chord& chord = style.bars[bar];
        const double start = static_cast<double>(bar) * 4.0 * beat;
        // Intervals are in semitones: root 60 major gives 60, 64, 67, and root 69 minor gives 69,
        // 72, 76.
        const int third = chord.minor ? 3 : 4;
        const int tones[] = {chord.root, chord.root + third, chord.root + 7};
        // Pad: the chord held through the bar, spread across the stereo field.
        for (int i = 0; i < 3; ++i) PadNote(start, 4.0 * beat, tones[i], Pan(-0.5f + 0.5f * static_cast<float>(i)));
        // Bass on beats 1 and 3, and a pick-up on the last half beat.
        BassNote(start, chord.root - 24, 1.0f);
        BassNote(start + 2.0 * beat, chord.root - 24, 0.8f);
        // -17 is the fifth above the bass root (-24 + 7). The note lasts 1.2 beats from beat
        // offset 3.5, so it rings 0.7 beats into the next bar, or into the first bar after the
        // last.
        BassNote(start + 3.5 * beat, chord.root - 17, 0.5f);
        // Arpeggio up and down the chord an octave above, alternating sides.
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
        // Two notes a beat make 8 steps, one full pass of the pattern; one a beat makes 4 and
        // plays just the rising half.
        const int steps = 4 * style.arpeggioPerBeat;
        for (int step = 0; step < steps; ++step) {
            const int degree = pattern[step % 8];
            // Degree 3 has no entry in tones, so it is handled apart as the root two octaves up.
            // For root 60 major the degrees 0 to 3 give 72, 76, 79, 84.
            const int note = degree == 3 ? chord.root + 24 : tones[degree] + 12;
            const double at = start + step * beat / style.arpeggioPerBeat;
            PluckNote(at, note, step % 2 == 0 ? Pan(-0.35f) : Pan(0.35f));
        }
        for (int b = 0; b < 4; ++b) {
            const double at = start + b * beat;
            if (b == 0 || (style.kickOnEveryHalfBar && b == 2)) Kick(at);
            if (b == 1 || b == 3) Snare(at);
            Hat(at + 0.5 * beat);
        }
    }

    void PadNote(double at, double length, int note, Pan pan) {
        const double hz = NoteHz(note);
        Filter warm(Filter::Kind::LowPass, 1200.0);
        const double release = 0.5;
        // The note sounds past its length by the release, so neighbouring chords overlap instead
        // of leaving a gap.
        const std::size_t frames = FrameAt(length + release);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Fades in over a quarter of a second, then decays once the length is over; at the
            // cut, 0.5 s later, about 4% of the level is left.
            const double envelope = std::min(1.0, t / 0.25) * (t > length ? std::exp(-(t - length) / 0.15) : 1.0);
            // The two saws lie 0.12% above and below the note, so they drift in and out of phase
            // slowly: about 0.6 times a second at 262 Hz.
            const float saws = SawWave(hz * 1.0012 * t, hz / kSampleRate) + SawWave(hz * 0.9988 * t, hz / kSampleRate);
            Add(at, i, 0.05f * static_cast<float>(envelope) * warm.Process(saws), pan);
        }
    }

    void BassNote(double at, int note, float gain) {
        const double hz = NoteHz(note);
        const std::size_t frames = FrameAt(1.2 * beat);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const float tone = SineWave(hz * t) + 0.3f * SineWave(2.0 * hz * t);
            // The gate brings the last 20 ms down to zero, since the pluck decay alone would still
            // be audible at the cut and click.
            const float envelope = Pluck(t, 0.005, 0.35) * Gate(t, 1.2 * beat, 0.02);
            Add(at, i, 0.35f * gain * tone * envelope, Pan(0.0f));
        }
    }

    // A plucked string (Karplus-Strong): a burst of noise circulating in a delay line that softens each pass.
    void PluckNote(double at, int note, Pan pan) {
        // The line length sets the pitch in whole samples: 440 Hz gives 100.2, rounded to 100.
        const auto period = static_cast<std::size_t>(std::lround(kSampleRate / NoteHz(note)));
        std::vector<float> line(period);
        for (float& sample : line) sample = random.Signed();
        const std::size_t frames = FrameAt(0.7);
        for (std::size_t i = 0; i < frames; ++i) {
            const std::size_t here = i % period;
            const float out = line[here];
            // Averaging with the next sample dulls the tone a little on each pass and 0.996 drains
            // its energy. The last slot pairs with slot 0, which this pass has already rewritten.
            line[here] = 0.996f * 0.5f * (out + line[(here + 1) % period]);
            Add(at, i, 0.16f * out * Gate(static_cast<double>(i) / kSampleRate, 0.7, 0.01), pan);
        }
    }

    void Kick(double at) {
        double phase = 0.0;
        const std::size_t frames = FrameAt(0.3);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The pitch falls from 110 Hz towards 45 Hz, so phase is summed in cycles sample by
            // sample; multiplying the current frequency by t would bend the sweep.
            phase += (45.0 + 65.0 * std::exp(-t / 0.03)) / kSampleRate;
            Add(at, i, style.drumLevel * 0.5f * SineWave(phase) * Pluck(t, 0.001, 0.12), Pan(0.0f));
        }
    }

    void Snare(double at) {
        Filter body(Filter::Kind::BandPass, 1800.0, 1.0);
        const std::size_t frames = FrameAt(0.25);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            Add(at, i, style.drumLevel * 0.25f * body.Process(random.Signed()) * Decay(t, 0.06), Pan(0.1f));
        }
    }

    void Hat(double at) {
        Filter air(Filter::Kind::HighPass, 7000.0);
        const std::size_t frames = FrameAt(0.06);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            Add(at, i, style.drumLevel * 0.08f * air.Process(random.Signed()) * Decay(t, 0.015), Pan(0.3f));
        }
    }

    // Held by reference, so the caller's style must outlive the Track.
    const MusicStyle& style;
    double beat;
    Sound sound;
    Random random;
};

}  // namespace

// The values follow the field order of MusicStyle: tempo, bars, arpeggio notes per beat, half-bar
// kick, drum level, seed. Reordering those fields means reordering them here too.
MusicStyle LevelMusicStyle() {
    // C G Am F | C G F G | Am F C G, back to C.
    return {120.0,
            {{60, false},
             {67, false},
             {69, true},
             {65, false},
             {60, false},
             {67, false},
             {65, false},
             {67, false},
             {69, true},
             {65, false},
             {60, false},
             {67, false}},
            2,
            true,
            1.0f,
            101u};
}

MusicStyle GarageMusicStyle() {
    // F G Em Am | F G C C, back to F.
    return {
        80.0, {{65, false}, {67, false}, {64, true}, {69, true}, {65, false}, {67, false}, {60, false}, {60, false}},
        2,    false,
        0.6f, 202u};
}

// The temporary Track lives until the end of this expression, and the buffer has been moved out by
// then.
Sound MusicLoop(const MusicStyle& style) { return Track(style).Render(); }

}  // namespace sfx
