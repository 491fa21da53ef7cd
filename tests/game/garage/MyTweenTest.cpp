// The interface tweens on fixed frame steps: a jump of the object or of one child, a jump of height 0, the
// staggered jumps of the children's first children, and the squeezes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/garage/MyTween.h"
#include "tests/game/garage/GarageWorld.h"

namespace game::test {
namespace {

// Builds a row of three items with an icon in each, puts a tween on the row and steps the engine
// by whole frames, so that positions and scales can be checked at exact times. A test picks the
// tween kind and child, calls PlayAnimation and then reads local positions or scales. Peak runs
// frames itself, so each call moves the time on for the checks after it.
class MyTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetSceneManager().Register("Tweens", 0, [](engine::Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Tweens"));
        root = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Row");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* item = Scene().CreateGameObject("Item" + std::to_string(i), &root->GetTransform());
            Scene().CreateGameObject("Icon", &item->GetTransform())->GetTransform().SetLocalPosition({0, 0, 0});
        }
        tween = root->AddComponent<MyTween>();
        tween->jumpPower = 50.0f;
    }
    engine::Scene& Scene() { return *engine.GetSceneManager().GetActiveScene(); }
    float Height(const std::string& path) { return Scene().Find(path)->GetTransform().GetLocalPosition().y; }
    float ScaleOf(const std::string& path) { return Scene().Find(path)->GetTransform().GetLocalScale().x; }
    // Frames of 1/60 s up to `seconds` after the start, remembering the highest point of `path`.
    float Peak(const std::string& path, double seconds) {
        // Starting from the present height counts an item that is already off its rest position
        // before the first frame.
        float peak = Height(path);
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
            engine.RunFrames(1);
            peak = std::max(peak, Height(path));
        }
        return peak;
    }

    engine::Engine engine;
    engine::GameObject* root = nullptr;
    MyTween* tween = nullptr;
};

TEST_F(MyTweenTest, JumpMovesTheObjectOrTheChosenChildUpAndBackToRest) {
    // Child -1 stands for the object that carries the tween; 0 and up pick one of its children.
    // Heights are local, so the row's own jump does not show in Item2's.
    const struct {
        int child;
        const char* moves;
        const char* stays;
    } cases[] = {{-1, "Row", "Row/Item2"}, {2, "Row/Item2", "Row/Item0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        tween->selectTween = SELECTTWEEN::JUMP;
        tween->_childTween = c.child;
        // Starts away from rest, so the zero height right after PlayAnimation proves that the call
        // itself resets the position, before any frame runs.
        Scene().Find(c.moves)->GetTransform().SetLocalPosition({3, 4, 0});
        tween->PlayAnimation();
        EXPECT_EQ(Height(c.moves), 0.0f) << "put at rest first";
        engine.RunFrames(10);  // the delay: 0.5 / 3 s
        EXPECT_LT(Height(c.moves), 1.0f);
        // The tolerance of 1 allows for the top of the jump falling between two frames. The 0.6 s
        // make 36 frames, enough to cover the way up and back down.
        EXPECT_NEAR(Peak(c.moves, 0.6), 50.0f, 1.0f);
        EXPECT_NEAR(Height(c.moves), 0.0f, 1e-4f);
        EXPECT_EQ(Height(c.stays), 0.0f);
    }
}

TEST_F(MyTweenTest, AJumpWithoutAHeightOnlyPutsTheItemAtRest) {
    tween->jumpPower = 0.0f;
    tween->selectTween = SELECTTWEEN::JUMP;
    root->GetTransform().SetLocalPosition({5, 6, 7});
    tween->PlayAnimation();
    EXPECT_EQ(Peak("Row", 1.0), 0.0f);
    // All three coordinates are checked, since Peak looks at the height alone and would miss a
    // leftover 5 or 7.
    EXPECT_EQ(root->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
}

TEST_F(MyTweenTest, ChildJumpStartsTwoSecondsLaterOneChildEverySixthOfASecond) {
    tween->selectTween = SELECTTWEEN::CHILDJUMP;
    engine::LogCapture log;
    tween->PlayAnimation();
    // 1.95 s are 117 frames, and the 6 frames run below bring the total to 123, or 2.05 s.
    EXPECT_EQ(Peak("Row/Item0/Icon", 1.95), 0.0f) << "nothing moves for 2 seconds";
    EXPECT_TRUE(log.Contains("Time 1: "));
    engine.RunFrames(6);  // 2.05 s: child 0 jumps, child 1 (from 2.167 s) not yet
    EXPECT_GT(Height("Row/Item0/Icon"), 0.0f);
    EXPECT_EQ(Height("Row/Item1/Icon"), 0.0f);
    // The message is there three times although two of the children have not moved yet: it is
    // written per child when the jumps are set up, not when each one starts.
    EXPECT_EQ(log.Count("Time 3: "), 3);
    // Covers 2.05 s to 3.05 s, which holds the whole jump of child 2, due to start at 2 + 2/6 =
    // 2.333 s.
    EXPECT_NEAR(Peak("Row/Item2/Icon", 1.0), 50.0f, 1.0f);
    EXPECT_NEAR(Height("Row/Item2/Icon"), 0.0f, 1e-4f);
}

TEST_F(MyTweenTest, ChildJumpWithoutChildrenOnlyWritesItsTwoTimes) {
    engine::GameObject* lone = Scene().CreateGameObject("Lone");
    auto* alone = lone->AddComponent<MyTween>();
    alone->selectTween = SELECTTWEEN::CHILDJUMP;
    engine::LogCapture log;
    alone->PlayAnimation();
    // 150 frames are 2.5 s, past the two-second wait, so a message written after it would have
    // shown up.
    engine.RunFrames(150);
    EXPECT_TRUE(log.Contains("Time 1: "));
    EXPECT_TRUE(log.Contains("Time 1-1: "));
    EXPECT_FALSE(log.Contains("Time 3: "));
}

TEST_F(MyTweenTest, ScaleSqueezesTheChosenChildToThreeTenthsAndBack) {
    tween->selectTween = SELECTTWEEN::SCALE;
    tween->_childTween = 1;
    tween->PlayAnimation();
    engine.RunFrames(12);  // 0.2 s
    EXPECT_NEAR(ScaleOf("Row/Item1"), 0.3f, 1e-4f);
    EXPECT_EQ(ScaleOf("Row/Item0"), 1.0f);
    // 25 frames in all, about 0.417 s: one frame more than 0.2 s down and 0.2 s back.
    engine.RunFrames(13);
    EXPECT_NEAR(ScaleOf("Row/Item1"), 1.0f, 1e-4f);
}

TEST_F(MyTweenTest, ChildScaleSqueezesEachFirstChildOverItsOwnTime) {
    tween->selectTween = SELECTTWEEN::CHILDSCALE;
    tween->PlayAnimation();
    engine.RunFrames(10);  // 1/6 s: child 0 is squeezed, the others are on their way
    EXPECT_NEAR(ScaleOf("Row/Item0/Icon"), 0.3f, 1e-3f);
    EXPECT_GT(ScaleOf("Row/Item2/Icon"), 0.3f);
    // Child 2 sets the length: squeezed until 3/6 s and released until 6/6 s, it is back at full
    // size just as the 60th frame ends.
    engine.RunFrames(50);  // 1 s: each squeezed over (i + 1) / 6 s and released over the same
    for (const char* icon : {"Row/Item0/Icon", "Row/Item1/Icon", "Row/Item2/Icon"}) EXPECT_NEAR(ScaleOf(icon), 1.0f, 1e-4f) << icon;
}

TEST_F(MyTweenTest, PlayWhenActivePlaysOnceBeforeTheFirstFrame) {
    engine::GameObject* item = Scene().CreateGameObject("Auto");
    auto* automatic = item->AddComponent<MyTween>();
    automatic->selectTween = SELECTTWEEN::SCALE;
    // Set after the component is added but before any frame runs, which is early enough. Nothing
    // calls PlayAnimation here, so the squeeze has to come from this flag.
    automatic->isPlayWhenActive = true;
    engine.RunFrames(12);
    EXPECT_NEAR(item->GetTransform().GetLocalScale().x, 0.3f, 1e-3f);
}

}  // namespace
}  // namespace game::test
