// The colour-vision simulation: greys look the same to everyone, and the slot colours that tell the armed slot
// (green) from the others (yellow) draw close together for red-green deficiencies, which is why the armed slot
// needs a shape of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/colorvision/ColorVision.h"

namespace tools {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

float Distance(const Rgb& a, const Rgb& b) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) sum += std::pow(float(a[i]) - float(b[i]), 2.0f);
    return std::sqrt(sum);
}

TEST(ColorVisionTest, GreysLookTheSameUnderEveryDeficiency) {
    for (const Deficiency deficiency : kDeficiencies) {
        SCOPED_TRACE(NameOf(deficiency));
        for (const std::uint8_t level : {0, 40, 128, 200, 255}) {
            const Rgb seen = Simulate(deficiency, {level, level, level});
            for (const std::uint8_t channel : seen) EXPECT_NEAR(channel, level, 1) << int(level);
        }
    }
}

TEST(ColorVisionTest, TheSlotGreenAndYellowDrawTogetherForRedGreenDeficienciesOnly) {
    const Rgb green{0, 255, 0}, yellow{255, 235, 4};
    const float normal = Distance(green, yellow);
    struct Case {
        Deficiency deficiency;
        float mostOfNormal;  // the simulated distance is below this share of the normal one
    };
    for (const Case c : {Case{Deficiency::Protanopia, 0.5f}, Case{Deficiency::Deuteranopia, 0.5f}}) {
        SCOPED_TRACE(NameOf(c.deficiency));
        EXPECT_LT(Distance(Simulate(c.deficiency, green), Simulate(c.deficiency, yellow)), normal * c.mostOfNormal);
    }
    EXPECT_GT(Distance(Simulate(Deficiency::Tritanopia, green), Simulate(Deficiency::Tritanopia, yellow)), normal * 0.5f)
        << "blue-yellow blindness keeps green apart from yellow";
    const Rgb red = Simulate(Deficiency::Protanopia, {255, 0, 0});
    EXPECT_LT(red[0], 120) << "pure red loses most of its brightness without red cones";
}

TEST(ColorVisionTest, APictureKeepsItsAlpha) {
    std::vector<std::uint8_t> rgba = {255, 0, 0, 10, 0, 255, 0, 200};
    SimulatePicture(Deficiency::Deuteranopia, rgba);
    EXPECT_EQ(rgba[3], 10);
    EXPECT_EQ(rgba[7], 200);
    const Rgb first{rgba[0], rgba[1], rgba[2]};
    EXPECT_EQ(first, Simulate(Deficiency::Deuteranopia, {255, 0, 0}));
}

}  // namespace
}  // namespace tools
