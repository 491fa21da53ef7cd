// The torque curve: held ends, Hermite segments, and an empty curve.
#include <gtest/gtest.h>

#include "game/vehicle/KeyframeCurve.h"

namespace game {
namespace {

TEST(KeyframeCurveTest, HoldsTheEndsAndInterpolatesWithTangents) {
    KeyframeCurve curve;
    EXPECT_EQ(curve.Evaluate(3), 0.0f);
    // A straight line: tangents equal to the slope reproduce it exactly.
    curve.keys = {{0, 1, -0.025f, -0.025f}, {40, 0, -0.025f, -0.025f}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-5), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(10), 0.75f);
    EXPECT_FLOAT_EQ(curve.Evaluate(50), 0.0f);
    // Flat tangents ease in and out: symmetric about the middle.
    curve.keys = {{0, 0, 0, 0}, {10, 1, 0, 0}, {20, 0.5f, 0, 0}};
    EXPECT_FLOAT_EQ(curve.Evaluate(5), 0.5f);
    EXPECT_LT(curve.Evaluate(2), 0.2f);
    EXPECT_FLOAT_EQ(curve.Evaluate(10), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(15), 0.75f);
}

}  // namespace
}  // namespace game
