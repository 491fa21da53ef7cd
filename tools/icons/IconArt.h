// Drawn art of the game: interface icons (white shapes the interface tints) and paint textures, rasterised
// from signed-distance shapes so edges are smooth at any size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Picture {
    std::string path;  // resource path under data/, without ".png"
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Every picture, in a fixed order; the same pixels on every run.
std::vector<Picture> DrawAllArt();

}  // namespace tools
