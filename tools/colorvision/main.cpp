// velmora-colorvision: a screenshot as players with protanopia, deuteranopia and tritanopia see it, to check
// that what matters (the armed slot, say) stands out without colour. Run:
//   velmora-colorvision IN.png OUT_DIR
// writes OUT_DIR/<name>-protanopia.png, -deuteranopia.png, -tritanopia.png and <name>-sheet.png (the original
// and the three side by side, two by two).
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/colorvision/ColorVision.h"

namespace {

bool Write(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) return true;
    std::fprintf(stderr, "velmora-colorvision: cannot write %s\n", file.string().c_str());
    return false;
}

// Copies `tile` into the sheet at tile position (column, row).
void Place(std::vector<std::uint8_t>& sheet, int width, int height, const std::vector<std::uint8_t>& tile, int column,
           int row) {
    const size_t sheetStride = static_cast<size_t>(width) * 2 * 4, tileStride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const size_t to = (static_cast<size_t>(row * height + y)) * sheetStride + static_cast<size_t>(column) * tileStride;
        std::memcpy(&sheet[to], &tile[static_cast<size_t>(y) * tileStride], tileStride);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-colorvision IN.png OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path input = argv[1], folder = argv[2];
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(input.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "velmora-colorvision: cannot read %s: %s\n", input.string().c_str(), stbi_failure_reason());
        return 1;
    }
    const std::vector<std::uint8_t> original(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    const std::string name = input.stem().string();
    std::vector<std::uint8_t> sheet(static_cast<size_t>(width) * height * 4 * 4);
    Place(sheet, width, height, original, 0, 0);
    int failures = 0, tile = 1;
    for (const tools::Deficiency deficiency : tools::kDeficiencies) {
        std::vector<std::uint8_t> seen = original;
        tools::SimulatePicture(deficiency, seen);
        failures += Write(folder / (name + "-" + tools::NameOf(deficiency) + ".png"), width, height, seen) ? 0 : 1;
        Place(sheet, width, height, seen, tile % 2, tile / 2);
        ++tile;
    }
    failures += Write(folder / (name + "-sheet.png"), width * 2, height * 2, sheet) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
