// A biquad filter (low-pass, high-pass, band-pass) after the well-known audio-EQ cookbook formulas.
#pragma once

namespace sfx {

class Filter {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    // q of about 0.707 is flat; higher rings at the cutoff (band-pass: narrower).
    Filter(Kind kind, double cutoffHz, double q = 0.7071);

    // Changes the cutoff keeping the state (for sweeps).
    void SetCutoff(double cutoffHz);
    float Process(float input);

private:
    Kind kind;
    double q;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace sfx
