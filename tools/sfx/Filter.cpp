// The biquad filter of the sound tool.
#include "tools/sfx/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/Sound.h"

namespace sfx {

// Derives biquad coefficients from a cutoff and quality, then filters one sample per call. The
// constructor has to store kind and q before SetCutoff reads them. SetCutoff leaves the two past
// inputs and outputs alone, so a sweep carries on from the samples already heard.
Filter::Filter(Kind filterKind, double cutoffHz, double quality) : kind(filterKind), q(quality) { SetCutoff(cutoffHz); }

void Filter::SetCutoff(double cutoffHz) {
    // Bounds the cutoff to 10..19845 Hz at the 44100 Hz rate, which keeps w above 0 and below pi.
    const double nyquistSafe = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double w = 2.0 * std::numbers::pi * nyquistSafe / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosW = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1.0 - cosW) / 2.0;
            b1 = 1.0 - cosW;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0 + cosW) / 2.0;
            b1 = -(1.0 + cosW);
            b2 = b0;
            break;
        case Kind::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0 * cosW / a0;
    a2 = (1.0 - alpha) / a0;
}

float Filter::Process(float input) {
    const double y = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values move first; the other order would overwrite x1 and y1 before they were
    // saved.
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
}

}  // namespace sfx
