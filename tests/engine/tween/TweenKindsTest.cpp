// The kinds of tween: moves of one axis and in world space, rotations in both modes, scales, jumps, shakes,
// punches, and values through getters and setters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/tween/OffsetPath.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestScene.h"

namespace engine {
namespace {

using TweenKinds = TweenTestScene;

// Angles compared modulo 360.
float AngleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

TEST_F(TweenKinds, OneAxisMoveLeavesTheOtherAxesFree) {
    Tweens::MoveLocalY(Item(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Step();
    Item().SetLocalPosition({7, Item().GetLocalPosition().y, -2});  // other code moves X and Z meanwhile
    Step();
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {7, 2, -2}));
}

TEST_F(TweenKinds, WorldMovesUnderAMovingParentEndAtTheWorldTarget) {
    GameObject* parent = Make("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = Make("Child", &parent->GetTransform());
    Tweens::Move(child->GetTransform(), {0, 4, 0}, 0.5f);
    Tweens::MoveX(Item(), 3.0f, 0.5f);
    Step(2);
    EXPECT_TRUE(Near(child->GetTransform().GetPosition(), {0, 4, 0}));
    EXPECT_TRUE(Near(child->GetTransform().GetLocalPosition(), {-5, 2, 0}));
    EXPECT_TRUE(Near(Item().GetPosition(), {3, 0, 0}));
}

TEST_F(TweenKinds, ShortestRotationCrossesZeroAndFullTurnModeGoesTheLongWay) {
    struct Case {
        RotateMode mode;
        float halfway;
    };
    // From 350 to 10 degrees about Y: the short way is +20 through 0, the long way -340 through 180.
    const Case cases[] = {{RotateMode::Fast, 0.0f}, {RotateMode::FastBeyond360, 180.0f}};
    for (const Case& c : cases) {
        Item().SetLocalEulerAngles({0, 350, 0});
        Tweens::RotateLocal(Item(), {0, 10, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
        Step(2);
        EXPECT_LT(AngleGap(Item().GetLocalEulerAngles().y, c.halfway), 0.01f) << static_cast<int>(c.mode);
        Step(2);
        EXPECT_LT(AngleGap(Item().GetLocalEulerAngles().y, 10.0f), 0.01f);
    }
}

TEST_F(TweenKinds, FullTurnModeSpinsOnceALoopWhileShortestModeStaysPut) {
    // A pickup spinning once every 2 s, endlessly.
    Tweens::RotateLocal(Item(), {0, 360, 0}, 2.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    GameObject* button = Make("Button");
    Tweens::RotateLocal(button->GetTransform(), {0, 360, 0}, 2.0f, RotateMode::Fast).SetEase(Ease::Linear);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        Step();
        seen.push_back(Item().GetLocalEulerAngles().y);
        EXPECT_LT(AngleGap(button->GetTransform().GetLocalEulerAngles().y, 0.0f), 0.01f);
    }
    const float expected[] = {45, 90, 135, 180, 225, 270, 315, 0, 45, 90};
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_LT(AngleGap(seen[i], expected[i]), 0.01f) << "frame " << i;
}

TEST_F(TweenKinds, HalfTurnBackToZeroEndsFacingForward) {
    // The opening camera sweep: from (0, 180, 0) back to (0, 0, 0).
    Item().SetLocalEulerAngles({0, 180, 0});
    Tweens::RotateLocal(Item(), {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_LT(AngleGap(Item().GetLocalEulerAngles().y, 90.0f), 0.01f);
    Step(2);
    EXPECT_GT(glm::dot(Item().GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0.99999f);
}

TEST_F(TweenKinds, QuaternionRotationTakesTheShorterArcInWorldSpace) {
    GameObject* parent = Make("Turntable");
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    GameObject* car = Make("Car", &parent->GetTransform());
    // From world yaw 90 to world yaw -60 (300): the short way is -150, through 15 half way.
    Tweens::RotateQuaternion(car->GetTransform(), QuatFromEulerDegrees({0, -60, 0}), 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_LT(AngleGap(car->GetTransform().GetEulerAngles().y, 15.0f), 0.01f);
    Step(2);
    EXPECT_LT(AngleGap(car->GetTransform().GetEulerAngles().y, 300.0f), 0.01f);
}

TEST_F(TweenKinds, ScalesUniformlyOrPerAxis) {
    GameObject* other = Make("Other");
    Tweens::Scale(Item(), 0.3f, 0.5f).SetEase(Ease::InBounce);
    Tweens::Scale(other->GetTransform(), {2, 3, 4}, 0.5f).SetEase(Ease::Linear);
    Step();
    // InBounce at 0.5 is 0.234375.
    EXPECT_TRUE(Near(Item().GetLocalScale(), glm::vec3(1.0f - 0.7f * 0.234375f)));
    EXPECT_TRUE(Near(other->GetTransform().GetLocalScale(), {1.5f, 2, 2.5f}));
    Step();
    EXPECT_TRUE(Near(Item().GetLocalScale(), glm::vec3(0.3f)));
    EXPECT_TRUE(Near(other->GetTransform().GetLocalScale(), {2, 3, 4}));
}

TEST_F(TweenKinds, JumpPeaksHalfWayThroughEachHopAndLands) {
    Item().SetLocalPosition({0, 0, 0});
    Tweens::JumpLocal(Item(), {4, 0, 0}, 50.0f, 1, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {2, 50, 0}));
    Step(2);
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {4, 0, 0}));

    // Two hops in place: up at a quarter, down at the half, up again at three quarters.
    Tweens::JumpLocal(Item(), Item().GetLocalPosition(), 10.0f, 2, 1.0f).SetEase(Ease::Linear);
    const float heights[] = {10, 0, 10, 0};
    for (float h : heights) {
        Step();
        EXPECT_TRUE(Near(Item().GetLocalPosition(), {4, h, 0}));
    }
}

TEST_F(TweenKinds, JumpWithTheDefaultEaseStillReachesItsHeight) {
    // Item jump of a list cascade: 0.5 s, height 50, in place at the origin, after a delay.
    Tweens::JumpLocal(Item(), {0, 0, 0}, 50.0f, 1, 0.5f).SetDelay(0.25f);
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {  // 0.83 s: past the delay and the jump
        engine.Frame(1.0f / 120.0f);
        highest = std::max(highest, Item().GetLocalPosition().y);
    }
    EXPECT_NEAR(highest, 50.0f, 0.2f);
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {0, 0, 0}));
}

TEST_F(TweenKinds, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
    Item().SetLocalPosition({1, 2, 3});
    Item().SetLocalEulerAngles({0, 30, 0});
    const glm::quat startRotation = Item().GetLocalRotation();
    Tweens::ShakePosition(Item(), 0.5f, 50.0f, 10, 90.0f, true);
    Tweens::ShakeRotation(Item(), 0.5f, 50.0f, 10, 90.0f, true);
    Tweens::ShakeScale(Item(), 0.5f, 10.0f, 10, 90.0f, true);
    float farthest = 0.0f;
    for (int i = 0; i < 29; ++i) {
        engine.Frame(1.0f / 60.0f);
        const glm::vec3 offset = Item().GetLocalPosition() - glm::vec3(1, 2, 3);
        EXPECT_LE(glm::length(offset), 50.0f * std::sqrt(3.0f) + 1e-3f);
        farthest = std::max(farthest, glm::length(offset));
    }
    EXPECT_GT(farthest, 10.0f) << "it did shake";
    engine.RunFrames(2, 1.0f / 60.0f);
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(Item().GetLocalScale(), {1, 1, 1}));
    EXPECT_GT(std::abs(glm::dot(Item().GetLocalRotation(), startRotation)), 0.99999f);
}

TEST_F(TweenKinds, FadingShakeShrinksAndShakesRepeatForAGivenSeed) {
    const OffsetPath fading = MakeShakePath(glm::vec3(10.0f), 1.0f, 10, 90.0f, true, 7);
    const OffsetPath steady = MakeShakePath(glm::vec3(10.0f), 1.0f, 10, 90.0f, false, 7);
    ASSERT_EQ(fading.size(), 10u);
    EXPECT_TRUE(Near(fading.back(), {0, 0, 0}));
    EXPECT_TRUE(Near(steady.back(), {0, 0, 0}));
    for (size_t i = 0; i + 1 < fading.size(); ++i) {
        EXPECT_NEAR(glm::length(steady[i]), 10.0f, 1e-3f) << "every swing of a steady shake is full strength";
        EXPECT_NEAR(glm::length(fading[i]), 10.0f * (1.0f - static_cast<float>(i) / 9.0f), 1e-3f);
    }

    // The same seed shakes the same way; the default seeds differ from tween to tween.
    GameObject* other = Make("Other");
    GameObject* third = Make("Third");
    Tweens::ShakePosition(Item(), 1.0f, 5.0f).SetSeed(42);
    Tweens::ShakePosition(other->GetTransform(), 1.0f, 5.0f).SetSeed(42);
    Tweens::ShakePosition(third->GetTransform(), 1.0f, 5.0f);
    Step();
    EXPECT_TRUE(Near(Item().GetLocalPosition(), other->GetTransform().GetLocalPosition(), 0.0f));
    EXPECT_FALSE(Near(Item().GetLocalPosition(), third->GetTransform().GetLocalPosition(), 1e-3f));
}

TEST_F(TweenKinds, PunchSwingsOutAndSettlesAtTheStart) {
    // Out by the punch and straight back (no vibrato, no elasticity), in linear time.
    Item().SetLocalPosition({1, 1, 1});
    Tweens::PunchPosition(Item(), {-250, 0, 0}, 0.5f, 0, 0.0f).SetEase(Ease::Linear);
    Step();
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {-249, 1, 1}));
    Step();
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {1, 1, 1}));

    // With vibrato and full elasticity it swings past the start on the far side, then settles.
    const OffsetPath path = MakePunchPath({10, 0, 0}, 0.5f, 10, 1.0f);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_FLOAT_EQ(path[0].x, 10.0f);
    EXPECT_LT(path[1].x, 0.0f);
    EXPECT_GT(path[2].x, 0.0f);
    EXPECT_TRUE(Near(path.back(), {0, 0, 0}));
    Tweens::PunchPosition(Item(), {10, 0, 0}, 0.5f);
    Step(2);
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {1, 1, 1}));
}

TEST_F(TweenKinds, FloatAndColourTweensGoThroughGetterAndSetter) {
    // A progress bar filled from 0 to 3 over a second, then a tint fading from white to red.
    float bar = 0.0f;
    int completions = 0;
    Tweens::Float(*object, [&] { return bar; }, [&](float v) { bar = v; }, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Color tint = Color::White();
    int reads = 0;
    Tweens::ColorValue(*object, [&] { ++reads; return tint; }, [&](const Color& c) { tint = c; }, Color::Red(), 1.0f)
        .SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(bar, 2.25f);  // OutQuad at half time is 0.75
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    EXPECT_FLOAT_EQ(tint.b, 0.5f);
    EXPECT_FLOAT_EQ(tint.a, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(bar, 3.0f);
    EXPECT_EQ(tint, Color::Red());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(reads, 1) << "the start is read once";
}

}  // namespace
}  // namespace engine
