// The Machado 2009 simulation matrices (severity 1.0) and the sRGB transfer curve around them.
#include "tools/colorvision/ColorVision.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color Vision Deficiency"
// (IEEE TVCG 15(6), 2009), table of matrices for severity 1.0; they act on linear RGB.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
// Rows give the output channels and columns the input ones. Each row sums to 1 within rounding,
// here 0.367322 + 0.860646 - 0.227968, so greys stay grey.
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

const Matrix& MatrixOf(Deficiency deficiency) {
    switch (deficiency) {
        case Deficiency::Protanopia: return kProtanopia;
        case Deficiency::Deuteranopia: return kDeuteranopia;
        case Deficiency::Tritanopia: return kTritanopia;
    }
    // Reached only by a value outside the enumeration; NameOf falls back to the same deficiency,
    // so name and picture agree.
    return kDeuteranopia;
}

// The inverse of ToSrgb. The straight part covers values up to 10 (10 / 255 = 0.039) and the power
// curve starts at 11; 128 becomes about 0.216.
float ToLinear(std::uint8_t value) {
    const float c = static_cast<float>(value) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t ToSrgb(float linear) {
    // Matrix rows have negative and above-one factors, so full green gives 1.0526 in protanopia's
    // red row. Without the clamp such results would not fit eight bits.
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float encoded = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0f));
}

}  // namespace

const char* NameOf(Deficiency deficiency) {
    switch (deficiency) {
        case Deficiency::Protanopia: return "protanopia";
        case Deficiency::Deuteranopia: return "deuteranopia";
        case Deficiency::Tritanopia: return "tritanopia";
    }
    return "deuteranopia";
}

std::array<std::uint8_t, 3> Simulate(Deficiency deficiency, std::array<std::uint8_t, 3> srgb) {
    const Matrix& m = MatrixOf(deficiency);
    const float linear[3] = {ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
    std::array<std::uint8_t, 3> out{};
    // Full red under protanopia gives 0.152, 0.115 and -0.004 in linear light, which encode to
    // 109, 95 and 0.
    for (int row = 0; row < 3; ++row) {
        out[row] = ToSrgb(m[row][0] * linear[0] + m[row][1] * linear[1] + m[row][2] * linear[2]);
    }
    return out;
}

void SimulatePicture(Deficiency deficiency, std::vector<std::uint8_t>& rgba) {
    // Adding 3 on the left avoids an underflow on an empty picture and leaves out a cut-off last
    // pixel: of 10 bytes, two pixels are changed.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::array<std::uint8_t, 3> seen = Simulate(deficiency, {rgba[i], rgba[i + 1], rgba[i + 2]});
        std::copy(seen.begin(), seen.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace tools
