// What every tween shares: easing over time, delays, loops, completion, killing, links, time scales, safe walks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestScene.h"

namespace engine {
namespace {

using TweenTiming = TweenTestScene;

// Reads the local x because the moves here write local positions; a world read would mix in a
// parent's transform.
float X(Transform& t) { return t.GetLocalPosition().x; }

TEST_F(TweenTiming, MovesAlongTheDefaultEaseAndStopsAtTheTarget) {
    Tweens::MoveLocal(Item(), {4, 0, 0}, 1.0f);
    // OutQuad: 4 * (0.4375, 0.75, 0.9375, 1) at the quarter seconds.
    const float expected[] = {1.75f, 3.0f, 3.75f, 4.0f, 4.0f};
    // The fifth value repeats the fourth on purpose: one frame after the 1 s move has ended, the
    // position must hold at 4 rather than overshoot.
    for (float x : expected) {
        Step();
        EXPECT_FLOAT_EQ(X(Item()), x);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "a finished tween is dropped";
}

TEST_F(TweenTiming, DelayHoldsTheStartAndReadsTheStartValueWhenItEnds) {
    Tween tween = Tweens::MoveLocal(Item(), {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step();
    EXPECT_FALSE(tween.IsPlaying());
    Item().SetLocalPosition({6, 0, 0});  // moved by other code during the delay
    Step();                              // t = 0.5: starts now, from 6
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(X(Item()), 6.0f);
    // Half of the 1 s move from 6 to 10 gives 6 + 4 * 0.5 = 8. A start read when the tween was
    // made, at 0, would give 5 here instead.
    Step(2);  // half way
    EXPECT_FLOAT_EQ(X(Item()), 8.0f);
    Step(2);
    EXPECT_FLOAT_EQ(X(Item()), 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTiming, EndlessYoyoGoesThereAndBackEachWayTakingTheDuration) {
    // A vertical mover: up to 3 in 2 s, down in 2 s, forever.
    Tweens::MoveLocalY(Item(), 3.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    // Eight quarter-second frames make 2 s, exactly one leg, so these samples fall on the turning
    // points. The endless count means that no leg ends the tween.
    const float expectedAtSeconds[] = {3.0f, 0.0f, 3.0f, 0.0f};
    for (float y : expectedAtSeconds) {
        Step(8);
        EXPECT_NEAR(Item().GetLocalPosition().y, y, 1e-5f);
    }
    Step(4);  // 1 s into the way up: OutQuad of 0.5 is 0.75
    EXPECT_NEAR(Item().GetLocalPosition().y, 3.0f * 0.75f, 1e-5f);
    Step(8);  // the way down retraces the way up: 1 s into it is where the way up was at 1 s
    // A way down that eased afresh from the top would be at 3 * (1 - 0.75) = 0.75 here. Retracing
    // the way up gives 2.25, so this line tells the two apart.
    EXPECT_NEAR(Item().GetLocalPosition().y, 3.0f * 0.75f, 1e-5f);
    Step();  // 1.25 s into the way down is 0.75 s into the way up: OutQuad of 0.375 is 0.609375
    EXPECT_NEAR(Item().GetLocalPosition().y, 3.0f * 0.609375f, 1e-5f);
}

TEST_F(TweenTiming, LoopCountsEndOnTheRightSide) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.0f},          // there and back
        {3, LoopType::Yoyo, 2.0f},          // there, back, there
        {3, LoopType::Restart, 2.0f},       // every loop from the start
        {3, LoopType::Incremental, 6.0f},   // each loop adds the change again
    };
    for (const Case& c : cases) {
        // The previous case leaves the item at its own end value, and the start is taken from the
        // current position, so each case has to begin at 0 again.
        Item().SetLocalPosition({0, 0, 0});
        int completions = 0;
        Tween tween = Tweens::MoveLocalX(Item(), 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        tween.OnComplete([&] { ++completions; });
        // A loop is four frames long, so this stops one frame short of the end. With 3 loops that
        // is 11 frames or 2.75 s: two loops are done and the third is still running.
        Step(4 * c.loops - 1);
        EXPECT_TRUE(tween.IsActive()) << "loops " << c.loops;
        EXPECT_EQ(tween.CompletedLoops(), c.loops - 1);
        Step();
        EXPECT_FLOAT_EQ(X(Item()), c.end) << "loops " << c.loops << " type " << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1);
        // Two more seconds would expose a loop that runs on or a callback that fires again. They
        // also pass before `completions`, which the callback holds by reference, goes out of
        // scope.
        Step(8);
        EXPECT_EQ(completions, 1) << "completion fires once";
    }
}

TEST_F(TweenTiming, RestartLoopsJumpBackToTheStart) {
    Tweens::MoveLocalX(Item(), 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    // The three loop types differ at this moment: Restart gives 2 * 0.25 = 0.5, Yoyo would be on
    // its way back at 1.5, and Incremental would have reached 2.5.
    Step(5);  // 1.25 s: a quarter into the second loop
    EXPECT_FLOAT_EQ(X(Item()), 0.5f);
}

TEST_F(TweenTiming, RelativeTargetsAreOffsetsFromTheStart) {
    Item().SetLocalPosition({1, 2, 3});
    // The end is the start plus the offset: (1, 2, 3) + (1, 0, -1) = (2, 2, 2). Taken as an
    // absolute target, the same vector would end at (1, 0, -1).
    Tweens::MoveLocal(Item(), {1, 0, -1}, 0.5f).SetRelative();
    Step(2);
    EXPECT_TRUE(Near(Item().GetLocalPosition(), {2, 2, 2}));
}

TEST_F(TweenTiming, KillStopsWithoutCompletionUnlessAsked) {
    int completions = 0;
    Tween plain = Tweens::MoveLocalX(Item(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
    Step();
    plain.Kill();
    // Sampled after one frame, part of the way to 4, so that both a snap to the end and a further
    // write would show up as a difference.
    const float where = X(Item());
    Step(8);
    EXPECT_FLOAT_EQ(X(Item()), where) << "a killed tween writes no more";
    EXPECT_EQ(completions, 0);

    Tween completed = Tweens::MoveLocalX(Item(), 9.0f, 1.0f).OnComplete([&] { ++completions; });
    Step();
    // Completion happens inside the call: the end value is written and the callback has run before
    // Kill returns, so the checks below need no Step.
    completed.Kill(true);
    EXPECT_FLOAT_EQ(X(Item()), 9.0f) << "completing jumps to the end";
    EXPECT_EQ(completions, 1);
    completed.Kill(true);
    Step(8);
    EXPECT_EQ(completions, 1) << "a tween completes once";
}

TEST_F(TweenTiming, KillAllWithAndWithoutCompletion) {
    GameObject* other = Make("Other");
    int completions = 0;
    Tweens::MoveLocalX(Item(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Scale(other->GetTransform(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Step();
    EXPECT_EQ(Tweens::KillAll(), 2);
    Step(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // An endless yoyo completes at the end of the loop it is in: here the way back, so at the start.
    Item().SetLocalPosition({0, 0, 0});
    Tweens::MoveLocalX(Item(), 4.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Tweens::Scale(other->GetTransform(), 2.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; });
    // At 1.5 s the yoyo is half way through its second loop, the way back, while the scale tween
    // still has 3.5 s of its delay to wait.
    Step(6);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    // Both counts come from this second pair, since the first pair was killed without completing
    // and left the counter at 0.
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(X(Item()), 0.0f);
    EXPECT_TRUE(Near(other->GetTransform().GetLocalScale(), {2, 2, 2})) << "a delayed tween completes too";
}

TEST_F(TweenTiming, KillByTargetLeavesOtherTargetsAlone) {
    GameObject* other = Make("Other");
    float value = 0.0f;
    Tweens::MoveLocalX(Item(), 4.0f, 1.0f);
    // A value tween has no transform to target. Its first argument links it to the object, and
    // that link is how Kill(*object) finds it.
    Tweens::Float(*object, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Tweens::MoveLocalX(other->GetTransform(), 4.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(*object));
    EXPECT_EQ(Tweens::Kill(*object), 2) << "its transform's tween and the one linked to it";
    EXPECT_FALSE(Tweens::IsTweening(*object));
    // Four frames cover the whole 1 s duration, so the surviving tween arrives at 4. The killed
    // ones never had a frame, so their values are still 0.
    Step(4);
    EXPECT_FLOAT_EQ(X(Item()), 0.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 4.0f);
}

TEST_F(TweenTiming, DestroyedTargetStopsItsTweensQuietly) {
    GameObject* child = Make("Child", &Item());
    int completions = 0;
    float slider = 0.0f;
    Tween own = Tweens::MoveLocalX(child->GetTransform(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween linked = Tweens::Float(*object, [&] { return slider; }, [&](float v) { slider = v; }, 10.0f, 1.0f)
                       .OnComplete([&] { ++completions; });
    Step();
    const float sliderBefore = slider;
    // One tween moves the child and the other is only linked to the parent object, so this single
    // call has to stop both, one through the hierarchy and one through the link.
    GameObject::Destroy(object);  // the child goes with it
    EXPECT_FALSE(own.IsActive()) << "a target being destroyed already counts as gone";
    Step(8);
    EXPECT_FLOAT_EQ(slider, sliderBefore) << "no write after the destroy";
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    own.Kill(true);  // a handle to a dropped tween does nothing
    // Setters on a handle whose tween has been dropped must be harmless too: the new callback is
    // never called.
    linked.SetDelay(1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTiming, DestroyedLinkedComponentStopsItsTween) {
    struct Gauge : Component {
        float value = 0.0f;
    };
    Gauge* gauge = object->AddComponent<Gauge>();
    float written = 0.0f;
    // Linked to the component rather than to its game object. The getter holds a raw pointer to
    // the gauge, so the tween must not outlive it.
    Tweens::Float(*gauge, [gauge] { return gauge->value; }, [&written](float v) { written = v; }, 1.0f, 1.0f);
    Step();
    const float before = written;
    // Only the component is destroyed; the object stays, so the link to the component alone has to
    // end the tween.
    GameObject::Destroy(gauge);
    Step(4);
    EXPECT_FLOAT_EQ(written, before);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTiming, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    GameObject* other = Make("Other");
    Tweens::MoveLocalX(Item(), 4.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) runs the tween on unscaled time, so it covers 0.5 s and reaches 2 while the
    // engine's time scale is 0.
    Tweens::MoveLocalX(other->GetTransform(), 4.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    engine.GetTime().timeScale = 0.0f;
    Step(2);
    EXPECT_FLOAT_EQ(X(Item()), 0.0f);
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 2.0f);
    engine.GetTime().timeScale = 1.0f;
    // Held time is not made up afterwards: the scaled tween starts from 0 s here, and two frames
    // bring it to 4 * 0.5 = 2.
    Step(2);
    EXPECT_FLOAT_EQ(X(Item()), 2.0f);
}

TEST_F(TweenTiming, GlobalTweenTimeScaleMultipliesScaledAndUnscaledTime) {
    GameObject* other = Make("Other");
    Tweens::MoveLocalX(Item(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocalX(other->GetTransform(), 4.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::SetTimeScale(0.5f);
    Step(2);  // half a second at half speed
    EXPECT_FLOAT_EQ(X(Item()), 1.0f);
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 1.0f);
    Tweens::SetTimeScale(0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(X(Item()), 1.0f);
    Tweens::SetTimeScale(1.0f);
    // Two frames at half speed advanced the tweens by 0.25 s and the four at scale 0 added
    // nothing. The remaining 0.75 s is exactly three frames at full speed.
    Step(3);
    EXPECT_FLOAT_EQ(X(Item()), 4.0f);
}

TEST_F(TweenTiming, EachEngineHasItsOwnTweensAndTimeScale) {
    Tweens::SetTimeScale(0.25f);
    Tweens::MoveLocalX(Item(), 4.0f, 1.0f);
    {
        // The static Tweens calls go to the current engine. The inner block matters, because its
        // closing brace destroys this engine and makes the fixture's engine current again for the
        // checks below.
        Engine second;  // becomes the running engine until it goes
        EXPECT_FLOAT_EQ(Tweens::GetTimeScale(), 1.0f);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
    EXPECT_FLOAT_EQ(Tweens::GetTimeScale(), 0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTiming, TweensStartedByCallbacksRunFromTheNextFrame) {
    // A squeeze: down to 0.5, then back up from the completion callback.
    Tween second;
    Tweens::Scale(Item(), 0.5f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::Scale(Item(), 1.0f, 0.5f).SetEase(Ease::Linear);
    });
    Step(2);
    ASSERT_TRUE(second.IsActive());
    EXPECT_FALSE(second.IsPlaying()) << "made during the pass, so not yet advanced";
    EXPECT_FLOAT_EQ(Item().GetLocalScale().x, 0.5f);
    Step();
    // One frame is half of the 0.5 s duration, so 0.5 + 0.5 * 0.5 = 0.75. Had the tween also
    // advanced in the pass that made it, it would already be at 1.
    EXPECT_FLOAT_EQ(Item().GetLocalScale().x, 0.75f);
}

TEST_F(TweenTiming, TweenKilledByAnEarlierCallbackInTheSamePassIsSkipped) {
    GameObject* other = Make("Other");
    Tween later = Tweens::MoveLocalX(other->GetTransform(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocalX(Item(), 1.0f, 0.5f).OnComplete([&] { later.Kill(); });
    // The tweens are walked in the order they were made: `later` comes first, so it still advances in the pass
    // that kills it; from then on it is skipped.
    Step(2);
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 2.0f);

    // Killed before its turn in the pass: it does not move in that pass.
    Item().SetLocalPosition({0, 0, 0});
    other->GetTransform().SetLocalPosition({0, 0, 0});
    // Made first, so it finishes and kills everything before the second tween has its turn. If
    // that one were still stepped, one frame would take it to x = 1.
    Tweens::MoveLocalX(Item(), 1.0f, 0.25f).OnComplete([] { Tweens::KillAll(); });
    Tweens::MoveLocalX(other->GetTransform(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Step();
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTiming, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject* other = Make("Other");
    Tweens::MoveLocalX(Item(), 1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    // Made after the throwing tween and so walked after it: reaching 4 shows that the exception
    // did not cut the pass short.
    Tweens::MoveLocalX(other->GetTransform(), 4.0f, 0.25f);
    int sets = 0;
    Tweens::Float(*other, [] { return 0.0f; }, [&](float) {
        // Counted before the throw, so `sets` records attempted calls, including the one that
        // fails.
        ++sets;
        throw std::runtime_error("bad setter");
    }, 1.0f, 1.0f);
    Step();
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(log.Contains("bad setter"));
    EXPECT_FLOAT_EQ(X(other->GetTransform()), 4.0f);
    Step(4);
    EXPECT_EQ(sets, 1) << "a tween whose setter throws is stopped";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTiming, ZeroDurationCompletesOnItsFirstStep) {
    int completions = 0;
    // Endless loops of zero length could never use up a frame's time, so the tween has to end on
    // its first step, at the target and with one completion, despite the -1.
    Tweens::MoveLocalX(Item(), 3.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completions; });
    Step();
    EXPECT_FLOAT_EQ(X(Item()), 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST(TweensWithoutAnEngine, AreAssertedAndNeverRun) {
    // This uses plain TEST because the fixture owns an engine, which would make Current()
    // non-null. The rest of the test means nothing without this condition, hence ASSERT.
    ASSERT_EQ(Engine::Current(), nullptr);
    Scene loose("Loose", 0);
    Transform& item = loose.CreateGameObject("Item")->GetTransform();
    // Has to exist before the tween is requested, so that the assertion raised by that call is
    // recorded here.
    AssertCapture capture;
    Tweens::MoveLocalX(item, 5.0f, 0.25f);
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_TRUE(capture.Contains("without a running engine")) << capture.Text();
    // Created only after the request. Its four frames last 1 s, well over the 0.25 s duration, so
    // a tween kept for a later engine would have moved the item to 5.
    Engine engine;
    engine.RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(item.GetLocalPosition().x, 0.0f) << "no engine's frames advance it";
}

}  // namespace
}  // namespace engine
