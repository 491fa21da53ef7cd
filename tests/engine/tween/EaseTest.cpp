// Easing curves: values at fixed points, end points, and the mirror relations between the families.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Checks EvaluateEase from four sides: against a table of worked values, at and beyond the ends of
// its input range, by the relations that tie the In, Out and InOut curves of a family together,
// and for curves that must never fall. The table pins down constants and shapes at a few points,
// while the relations carry those results over to the rest of each mirrored family. The tests
// share no changing state and can run in any order.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the closed forms (Bounce: the four arcs of 7.5625 t^2 on a 2.75 grid;
// Back: overshoot 1.70158; Elastic: 2^(-10t) sin((10t - 0.75) 2pi/3)).
const std::vector<EasePoint> kPoints = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.75f, 0.75f},
    {Ease::InQuad, 0.25f, 0.0625f},     {Ease::InQuad, 0.5f, 0.25f},         {Ease::InQuad, 0.75f, 0.5625f},
    {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.5f, 0.5f},       {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutBounce, 0.25f, 0.47265625f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.75f, 0.97265625f},
    {Ease::InBounce, 0.25f, 0.02734375f},  {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InBounce, 0.75f, 0.52734375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InOutBounce, 0.75f, 0.8828125f},
};

// As an example of the table, OutBounce at 0.5 is on the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2
// + 0.75 = 0.765625. A failure prints the curve as its number in the Ease enum.
TEST(EaseTest, ValuesAtFixedPoints) {
    for (const EasePoint& p : kPoints) {
        EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-5f)
            << "ease " << static_cast<int>(p.ease) << " at " << p.t;
    }
}

// Kept by hand: a curve added to Ease gets its end points checked only once it is listed here.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,  Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// Inputs outside 0 to 1 must act like the nearer end; unclamped, InQuad would give 2.25 at 1.5.
// The tight tolerance also catches an exponential that stops short, since 2^-10 is about 0.001 and
// not 0.
TEST(EaseTest, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
    for (Ease ease : kAll) {
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << static_cast<int>(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f) << static_cast<int>(ease);
        EXPECT_NEAR(EvaluateEase(ease, -0.5f), 0.0f, 1e-6f) << static_cast<int>(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.5f), 1.0f, 1e-6f) << static_cast<int>(ease);
    }
}

// Each family's Out curve is its In curve turned half round, and InOut is In squeezed into the first half and
// Out into the second. A slip in one of the three formulas of a family breaks one of these.
TEST(EaseTest, FamiliesMirrorEachOther) {
    struct Family {
        Ease in, out, inOut;
    };
    // Back and Elastic are not in this list, so they are checked just at the table's points and at
    // the ends.
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        // Samples fall at 0.05, 0.15 and so on up to 0.95, which keeps them clear of the ends and
        // of the join at 0.5.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // For InQuad at t = 0.25 this is 1 - 0.75^2 = 0.4375, the table's value for OutQuad.
            EXPECT_NEAR(EvaluateEase(f.out, t), 1.0f - EvaluateEase(f.in, 1.0f - t), 1e-5f) << static_cast<int>(f.in);
            // InOutQuad at 0.25 is InQuad(0.5) / 2 = 0.125, and at 0.75 it is 0.5 + OutQuad(0.5) /
            // 2 = 0.875.
            const float expected = t < 0.5f ? EvaluateEase(f.in, 2.0f * t) / 2.0f
                                            : 0.5f + EvaluateEase(f.out, 2.0f * t - 1.0f) / 2.0f;
            EXPECT_NEAR(EvaluateEase(f.inOut, t), expected, 1e-5f) << static_cast<int>(f.inOut) << " at " << t;
        }
    }
}

TEST(EaseTest, PlainCurvesNeverGoBackwards) {
    // Curves that overshoot or bounce cannot be listed here: OutBack is already at about 1.088 at
    // 0.5 and must come back to 1.
    const Ease plain[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutSine,
                          Ease::InOutExpo, Ease::OutCirc};
    for (Ease ease : plain) {
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float value = EvaluateEase(ease, static_cast<float>(i) / 100.0f);
            // The slack forgives float rounding between neighbouring steps; a real dip of a curve
            // is far larger.
            EXPECT_GE(value, last - 1e-6f) << static_cast<int>(ease) << " at step " << i;
            last = value;
        }
    }
}

}  // namespace
}  // namespace engine
