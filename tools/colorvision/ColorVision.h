// How a picture looks to a player with a colour-vision deficiency: the simulation of Machado, Oliveira and
// Fernandes (2009) at full severity, applied to linear RGB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tools {

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };

inline constexpr std::array<Deficiency, 3> kDeficiencies = {Deficiency::Protanopia, Deficiency::Deuteranopia,
                                                           Deficiency::Tritanopia};

// "protanopia", "deuteranopia", "tritanopia".
[[nodiscard]] const char* NameOf(Deficiency deficiency);

// One sRGB colour (0..255 channels) as the deficiency shows it.
[[nodiscard]] std::array<std::uint8_t, 3> Simulate(Deficiency deficiency, std::array<std::uint8_t, 3> srgb);

// Every pixel of an RGBA picture (alpha kept).
void SimulatePicture(Deficiency deficiency, std::vector<std::uint8_t>& rgba);

}  // namespace tools
