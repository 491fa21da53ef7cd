// The committed icons and paint textures are what the drawing tool draws now (redraw with target velmora_art).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstring>
#include <set>

#include "tools/icons/IconArt.h"

namespace {

// Redraws the art in memory and holds it against the PNG files on disk, then checks properties the
// drawing must have whatever the files say. The first test compares size and pixels and confirms
// that needed paths were drawn; the second sorts pixels by alpha to tell tinted icon shapes from
// opaque paints.
TEST(IconArtTest, CommittedPicturesMatchTheToolsDrawing) {
    const std::vector<tools::Picture> art = tools::DrawAllArt();
    std::set<std::string> paths;
    for (const tools::Picture& picture : art) {
        EXPECT_TRUE(paths.insert(picture.path).second) << "drawn twice: " << picture.path;
        const std::string file = std::string(VELMORA_TEST_DATA_DIR) + "/" + picture.path + ".png";
        int w = 0, h = 0, channels = 0;
        // The 4 makes the decoder return RGBA whatever the file holds, the layout of picture.rgba.
        stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_TRUE(pixels) << file << " is missing: build the target velmora_art";
        EXPECT_EQ(w, picture.width) << file;
        EXPECT_EQ(h, picture.height) << file;
        // memcmp reads picture.rgba.size() bytes from both buffers, so it may run only when the
        // decoded picture has the same dimensions.
        if (w == picture.width && h == picture.height) {
            EXPECT_EQ(0, std::memcmp(pixels, picture.rgba.data(), picture.rgba.size())) << file << " differs: build velmora_art";
        }
        stbi_image_free(pixels);
    }
    // What the interface and the garage look up by path.
    for (const char* needed : {"UI/Icons/Gas", "UI/Icons/Brake", "UI/Icons/Wheel", "UI/Icons/ArrowLeft", "UI/Icons/ArrowRight",
                               "UI/Icons/GearDrive", "UI/Icons/GearReverse", "UI/Icons/Pause", "UI/Icons/Handbrake",
                               "Textures/Paint/Paint1", "Textures/Paint/Paint8"}) {
        EXPECT_TRUE(paths.count(needed)) << needed;
    }
}

TEST(IconArtTest, IconsAreWhiteShapesWithSoftEdgesAndPaintsAreOpaque) {
    for (const tools::Picture& picture : tools::DrawAllArt()) {
        int transparent = 0, solid = 0, edge = 0;
        for (size_t i = 0; i < picture.rgba.size(); i += 4) {
            const std::uint8_t a = picture.rgba[i + 3];
            if (a == 0) ++transparent;
            else if (a == 255) ++solid;
            else ++edge;
        }
        // rfind from position 0 is a prefix test. Paints must have alpha 255 throughout, while an
        // icon needs all three kinds of pixel.
        if (picture.path.rfind("Textures/Paint/", 0) == 0) {
            EXPECT_EQ(transparent + edge, 0) << picture.path;
        } else {
            EXPECT_GT(transparent, 0) << picture.path;
            EXPECT_GT(solid, 0) << picture.path;
            EXPECT_GT(edge, 0) << picture.path;  // anti-aliased
            EXPECT_EQ(picture.rgba[0], 255) << picture.path;  // white everywhere: the interface tints it
        }
    }
}

}  // namespace
