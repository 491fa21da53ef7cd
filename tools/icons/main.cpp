// Writes the drawn art into a data folder: `velmora_icons DATA_DIR` (the repository's data/ by default).
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>

#include "tools/icons/IconArt.h"

// Draws all the art in memory, then writes each picture as a PNG, creating its folder first. A
// failed write is reported and counted but does not stop the others; one failure is enough for
// exit code 1.
int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "data";
    int failures = 0;
    for (const tools::Picture& picture : tools::DrawAllArt()) {
        const std::filesystem::path file = root / (picture.path + ".png");
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        // The last argument is the row length in bytes, four per pixel.
        if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
            std::fprintf(stderr, "velmora_icons: cannot write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
