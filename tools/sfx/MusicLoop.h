// A looping background track: chords, bass, an arpeggio and light drums over a fixed progression.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sfx/Sound.h"

namespace sfx {

struct Chord {
    int root;  // MIDI note of the root in the fourth octave (60 = C4)
    bool minor;
};

struct MusicStyle {
    double beatsPerMinute;
    // One chord a bar (four beats); the last leads back into the first.
    std::vector<Chord> bars;
    // Arpeggio notes per beat (1 quarters, 2 eighths).
    int arpeggioPerBeat;
    bool kickOnEveryHalfBar;
    float drumLevel;
    std::uint32_t seed;
};

// 12 bars at 120 beats a minute: 24 s, livelier.
MusicStyle LevelMusicStyle();
// 8 bars at 80 beats a minute: 24 s, calmer.
MusicStyle GarageMusicStyle();

// Stereo and seamless: notes that ring past the end carry on at the start.
Sound MusicLoop(const MusicStyle& style);

}  // namespace sfx
