// The drivetrain rules on their own: gear tables, pedals in reverse, steering limit, engine, clutch, rev limiter,
// reverse permission, gearbox decisions and the roll-over reset.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/vehicle/DrivetrainRules.h"

namespace game {
namespace {

using Rules = DrivetrainRules;

// Each gear's top speed is an equal share of the car's top speed plus a tenth: 220 x 1.1 = 242,
// and 242 / 6 = 40.333 for each step. The up-shift table has one entry fewer than there are gears,
// and at the right length its values are left alone.
TEST(GearTablesTest, TopSpeedsSpreadOverTheGearsWithTenPercentHeadroom) {
    std::vector<float> top;
    std::vector<float> targets{20, 40, 60, 90, 130};
    Rules::RefreshGearTables(220.0f, 6, top, targets);
    const std::vector<float> expected{40.333f, 80.667f, 121.0f, 161.333f, 201.667f, 242.0f};
    ASSERT_EQ(top.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(top[i], expected[i], 1e-3f) << "gear " << i;
    EXPECT_EQ(targets, (std::vector<float>{20, 40, 60, 90, 130})) << "up-shift speeds come from the template";

    // Comparing the buffer's address is what shows reuse. The second call must still rewrite the
    // values in place: 110 x 1.1 = 121 for the last gear.
    const float* before = top.data();
    Rules::RefreshGearTables(110.0f, 6, top, targets);
    EXPECT_EQ(top.data(), before) << "a table of the right length is reused, not reallocated";
    EXPECT_NEAR(top[5], 121.0f, 1e-3f);
}

// A box of five gears needs four up-shift speeds. With three given, the old values are dropped and
// not padded, so 15, 30 and 45 all become 0.
TEST(GearTablesTest, TablesOfTheWrongLengthAreRecreatedZeroFilled) {
    std::vector<float> top{1, 2};
    std::vector<float> targets{15, 30, 45};  // three up-shifts for a four-gear box written for five
    Rules::RefreshGearTables(100.0f, 5, top, targets);
    EXPECT_EQ(top.size(), 5u);
    EXPECT_EQ(targets, (std::vector<float>(4, 0.0f)));
    // With no gears, "gears minus one" would be negative, so the up-shift table has to stop at
    // empty.
    Rules::RefreshGearTables(100.0f, 0, top, targets);
    EXPECT_TRUE(top.empty());
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(Rules::Entry(top, 0), 0.0f) << "reading past a short table gives 0, not a crash";
}

// One row of pedal inputs with the throttle and brake the drivetrain should see. Direction is 1
// forwards and -1 in reverse.
struct PedalCase {
    const char* name;
    Rules::PedalMode mode;
    int direction;
    float gas, brake;
    bool changingGear, cutGas;
    float expectedGas, expectedBrake;
};

class EffectivePedalsTest : public ::testing::TestWithParam<PedalCase> {};

TEST_P(EffectivePedalsTest, GivesTheDrivetrainsThrottleAndBrake) {
    const PedalCase& c = GetParam();
    // EffectiveBrake takes no changingGear argument, so a gear change can cut the throttle but
    // cannot release the brake.
    EXPECT_FLOAT_EQ(Rules::EffectiveGas(c.gas, c.brake, c.direction, c.changingGear, c.cutGas, c.mode), c.expectedGas);
    EXPECT_FLOAT_EQ(Rules::EffectiveBrake(c.gas, c.brake, c.direction, c.cutGas, c.mode), c.expectedBrake);
}

// These modes are shared by the pedal and gearbox tables. Of the three, plain automatic alone
// swaps the pedals in reverse; the semi-automatic and manual ones leave them as pressed.
const Rules::PedalMode kAutomatic{true, false};
const Rules::PedalMode kSemi{true, true};
const Rules::PedalMode kManual{false, false};

// The rev limiter's cut also clears the brake in automatic, but in manual it clears the throttle
// alone. The last row feeds sums outside the range, 1.6 and -0.5, which must come out as 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectivePedalsTest,
    ::testing::Values(PedalCase{"ForwardAutomatic", kAutomatic, 1, 0.7f, 0.2f, false, false, 0.7f, 0.2f},
                      PedalCase{"ReverseAutomaticSwaps", kAutomatic, -1, 0.7f, 0.2f, false, false, 0.2f, 0.7f},
                      PedalCase{"ReverseSemiKeeps", kSemi, -1, 0.7f, 0.2f, false, false, 0.7f, 0.2f},
                      PedalCase{"ReverseManualKeeps", kManual, -1, 0.7f, 0.2f, false, false, 0.7f, 0.2f},
                      PedalCase{"ChangingGearCutsThrottleOnly", kAutomatic, 1, 0.7f, 0.2f, true, false, 0.0f, 0.2f},
                      PedalCase{"RevLimiterCutsBothInAutomatic", kAutomatic, 1, 0.7f, 0.2f, false, true, 0.0f, 0.0f},
                      PedalCase{"RevLimiterLeavesManualBrake", kManual, 1, 0.7f, 0.2f, false, true, 0.0f, 0.2f},
                      PedalCase{"TwoSourcesAddUpButClamp", kAutomatic, 1, 1.6f, -0.5f, false, false, 1.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SteerLimitTest, FallsLinearlyToTheHighSpeedAngle) {
    struct Case {
        float speed, expected;
    };
    // At half the reference speed the angle is halfway: 40 + (15 - 40) x 50 / 100 = 27.5. From the
    // reference speed on it stays at 15, so 180 km/h does not carry the line on below it.
    for (const Case c : {Case{0, 40}, Case{50, 27.5f}, Case{100, 15}, Case{180, 15}}) {
        EXPECT_FLOAT_EQ(Rules::SteerLimit(40, 15, 100, c.speed), c.expected) << c.speed << " km/h";
    }
    // 0 / 0 would be NaN and spread into the steering, so a zero reference has to give the
    // high-speed angle directly, even at rest.
    EXPECT_FLOAT_EQ(Rules::SteerLimit(40, 15, 0, 0), 15) << "a zero reference speed never divides by zero";
}

// Two values carry over between steps: raw, which chases the target with a limited change, and
// rpm, which follows raw through a smoothing factor that grows with the revs.
TEST(EngineTest, RevsRiseAtMostByTheInertiaPerStepAndSmoothFasterHigh) {
    Rules::EngineInput in;
    in.gas = 1;
    in.clutchInput = 1;  // engine free: only the throttle counts
    float raw = 0, rpm = 0;
    Rules::StepEngine(in, 0.02f, raw, rpm);
    EXPECT_FLOAT_EQ(raw, 100.0f);
    // The factor here is 0.1 + 0.9 x 100 / 7000 = 0.1129, so the first step shows about 11.3 rpm
    // while raw is already at 100.
    EXPECT_NEAR(rpm, 100.0f * (0.1f + 0.9f * 100.0f / 7000.0f), 1e-3f) << "low revs follow slowly";
    // At 100 per step, 76 more steps lead from 100 to 7700, so 200 leave ample time for rpm to
    // catch up as well.
    for (int i = 0; i < 200; ++i) Rules::StepEngine(in, 0.02f, raw, rpm);
    EXPECT_FLOAT_EQ(raw, 7700.0f) << "the target stops at 110% of the limit";
    EXPECT_FLOAT_EQ(rpm, 7700.0f) << "at the limit the smoothing factor reaches 1 per 0.02 s step";

    // With no throttle and the clutch closed, the target is the wheels' share of the 7700 ceiling:
    // 0.5 x 7700 = 3850. The raised inertia value lets one step cover the whole drop.
    in.gas = 0;
    in.clutchInput = 0;  // clutch closed: the wheels set the revs
    in.wheelRatio = 0.5f;
    in.engineInertia = 100;  // no inertia limit
    Rules::StepEngine(in, 0.02f, raw, rpm);
    EXPECT_FLOAT_EQ(raw, 3850.0f);
}

// Closes the loop between the two rules: the idle throttle comes from the last smoothed rpm and
// drives the next engine step. That throttle fades to 0 at 1000 rpm, so the balance lies somewhat
// below idle speed.
TEST(EngineTest, IdleThrottleHoldsTheFreeEngineBelowIdleSpeedWithoutHunting) {
    Rules::EngineInput in;
    in.clutchInput = 1;
    float raw = 0, rpm = 0;
    std::vector<float> history;
    for (int i = 0; i < 500; ++i) {
        in.idleInput = Rules::IdleInput(true, rpm, 1000.0f);
        Rules::StepEngine(in, 0.02f, raw, rpm);
        history.push_back(rpm);
    }
    EXPECT_GT(rpm, 800.0f);
    EXPECT_LT(rpm, 1000.0f);
    // Compares the last step with the one 49 steps earlier, nearly a second apart at 0.02 s per
    // step.
    EXPECT_NEAR(history[history.size() - 1], history[history.size() - 50], 1.0f) << "settled, not oscillating";
}

// The idle throttle is 1 - rpm / idle speed, held between 0 and 1: 500 of 1000 gives 0.5, and -200
// would give 1.2 but stops at 1. With the first argument false it is 0 whatever the revs.
TEST(ClutchTest, IdleInputTable) {
    EXPECT_FLOAT_EQ(Rules::IdleInput(true, 500, 1000), 0.5f);
    EXPECT_FLOAT_EQ(Rules::IdleInput(true, 1500, 1000), 0.0f);
    EXPECT_FLOAT_EQ(Rules::IdleInput(true, -200, 1000), 1.0f);
    EXPECT_FLOAT_EQ(Rules::IdleInput(false, 0, 1000), 0.0f);
}

// The clutch value is 1 fully open and 0 fully closed. Pulling away, its target is clutchInertia x
// (1 - wheel speed / first up-shift speed), and each step covers part of the way there.
TEST(ClutchTest, PullingAwaySlipsToTheInertiaAndClosesAtTheFirstUpShiftSpeed) {
    Rules::ClutchInput in;
    in.gas = 1;
    in.firstUpShiftSpeed = 20;
    float clutch = 1;
    // From 1 towards 0.25 the first step gives 1 - 0.75 x 0.1 = 0.925.
    clutch = Rules::StepClutch(clutch, in, 0.02f);
    EXPECT_NEAR(clutch, 1.0f + (0.25f - 1.0f) * 0.1f, 1e-5f) << "moves a tenth of the way per 0.02 s step";
    // Each step leaves nine tenths of the gap, so after 300 steps what remains is far below the
    // tolerance.
    for (int i = 0; i < 300; ++i) clutch = Rules::StepClutch(clutch, in, 0.02f);
    EXPECT_NEAR(clutch, 0.25f, 1e-3f) << "at rest with full throttle it slips at clutchInertia";
    in.drivenWheelSpeed = 10;
    for (int i = 0; i < 300; ++i) clutch = Rules::StepClutch(clutch, in, 0.02f);
    EXPECT_NEAR(clutch, 0.125f, 1e-3f) << "half the up-shift speed: half the slip";
    // Past the up-shift speed the formula would turn negative, 1 - 25 / 20 = -0.25, so the target
    // has to stop at 0.
    in.drivenWheelSpeed = 25;
    for (int i = 0; i < 300; ++i) clutch = Rules::StepClutch(clutch, in, 0.02f);
    EXPECT_NEAR(clutch, 0.0f, 1e-3f);
    // The wheels still turn at 25 here, which shows that the missing throttle decides and not the
    // speed.
    in.gas = 0;
    for (int i = 0; i < 300; ++i) clutch = Rules::StepClutch(clutch, in, 0.02f);
    EXPECT_NEAR(clutch, 1.0f, 1e-3f) << "no throttle in first gear: the clutch opens";
}

// Gears count from 0, so gear 2 is past the first-gear rules: the target is 0 while driving and 1
// during a change.
TEST(ClutchTest, HigherGearsOpenOnlyWhileChangingAndOverridesOpenFully) {
    Rules::ClutchInput in;
    in.currentGear = 2;
    in.gas = 1;
    float clutch = 0.5f;
    // The results are not stored back, so this check and the next both start from 0.5 and move a
    // tenth of the way, one down to 0.45 and the other up to 0.55.
    EXPECT_NEAR(Rules::StepClutch(clutch, in, 0.02f), 0.45f, 1e-5f);
    in.changingGear = true;
    EXPECT_NEAR(Rules::StepClutch(clutch, in, 0.02f), 0.55f, 1e-5f);
    in.changingGear = false;

    struct Override {
        const char* name;
        bool cutGas;
        float handbrake;
        bool neutral;
        bool opens;
    };
    // Starting from 0, an ordinary smoothed step could reach 0.1 at most. Exactly 1 after one step
    // therefore proves that the override skips the smoothing. A handbrake of 0.1 already counts,
    // 0.09 does not.
    for (const Override o : {Override{"cut", true, 0, false, true}, Override{"handbrake 0.1", false, 0.1f, false, true},
                             Override{"handbrake 0.09", false, 0.09f, false, false},
                             Override{"neutral", false, 0, true, true}}) {
        in.cutGas = o.cutGas;
        in.handbrakeInput = o.handbrake;
        in.neutral = o.neutral;
        EXPECT_EQ(Rules::StepClutch(0.0f, in, 0.02f) == 1.0f, o.opens) << o.name;
    }
}

// The gap between cutting and restoring stops the limiter from flickering: it cuts from 7000 x
// 1.05 = 7350 and lets go below 7000. At 7200 the answer therefore depends on the current state,
// which is the first argument.
TEST(RevLimiterTest, CutsAtFivePercentOverAndRestoresBelowTheLimit) {
    struct Case {
        bool use, cut;
        float rpm;
        bool expected;
    };
    const Case cases[] = {
        {true, false, 7349, false}, {true, false, 7350, true}, {true, true, 7200, true},  // the band holds
        {true, true, 7000, true},   {true, true, 6999, false}, {true, false, 7200, false},
        {false, false, 8000, false}, {false, true, 8000, true},  // switched off: never cuts, keeps a cut
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::RevLimiter(c.cut, c.use, c.rpm, 7000), c.expected)
            << "use " << c.use << " cut " << c.cut << " rpm " << c.rpm;
    }
}

// The first argument is the permission as it stands. Auto reverse grants it at any speed;
// otherwise it is given near a standstill, withdrawn when clearly rolling, and handed back
// unchanged in between.
TEST(ReversePermissionTest, AutoReverseAlwaysAllowsOtherwiseOnlyNearAStandstill) {
    EXPECT_TRUE(Rules::ReversePermission(false, true, 1, 80, 20));
    EXPECT_TRUE(Rules::ReversePermission(false, false, 0, 3, 0.8f));
    EXPECT_FALSE(Rules::ReversePermission(true, false, 0.5f, 20, 5));
    EXPECT_FALSE(Rules::ReversePermission(false, false, 0.5f, 3, 0.5f)) << "keeps its value in between";
    // The same inputs as the line above but with permission already held, so the pair shows the
    // value is kept and not recomputed.
    EXPECT_TRUE(Rules::ReversePermission(true, false, 0.5f, 3, 0.5f));
    EXPECT_FALSE(Rules::ReversePermission(false, false, 0.05f, 4.5f, 1.2f)) << "rolling forwards under the brake wins";
}

// One gearbox situation. The expected value is the change to start: -1 for reverse, otherwise the
// gear's index from 0, and nullopt when nothing should change.
struct GearboxCase {
    const char* name;
    Rules::PedalMode mode;
    float brake, forwardVelocity;
    bool canGoReverse, changing;
    int direction, gear;
    float speed, frontLeftRpm;
    std::optional<int> expected;
};

class GearboxTest : public ::testing::TestWithParam<GearboxCase> {};

TEST_P(GearboxTest, StartsTheExpectedChange) {
    const GearboxCase& c = GetParam();
    // Five speeds serve six gears: entry i is the speed for leaving gear i upwards, so the top
    // gear, 5, has no entry and must not be looked up. The input holds a pointer to this table,
    // which has to outlive the decision.
    static const std::vector<float> targets{20, 40, 60, 90, 130};
    Rules::GearboxInput in;
    in.mode = c.mode;
    in.brakeInput = c.brake;
    in.localForwardVelocity = c.forwardVelocity;
    in.canGoReverseNow = c.canGoReverse;
    in.changingGear = c.changing;
    in.direction = c.direction;
    in.currentGear = c.gear;
    in.speedKmh = c.speed;
    in.targetSpeedForGear = &targets;
    in.frontLeftRpm = c.frontLeftRpm;
    EXPECT_EQ(Rules::GearboxDecision(in), c.expected);
}

// An up-shift happens at the target itself: 20 km/h leaves gear 0. A down-shift compares with 80%
// of the speed that led into the gear: gear 2 was entered at 40, so the limit is 32, and 31 shifts
// down while 33 does not. Engaging reverse needs more than 0.9 of brake, a near standstill,
// permission and no change under way. An up-shift also needs the front wheel to turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, GearboxTest,
    ::testing::Values(
        GearboxCase{"BrakeHeldAtStandstillEngagesReverse", kAutomatic, 0.95f, 0.05f, true, false, 1, 0, 0.2f, 0, -1},
        GearboxCase{"BrakeAtNinetyPercentIsNotEnough", kAutomatic, 0.9f, 0.0f, true, false, 1, 0, 0, 0, std::nullopt},
        GearboxCase{"StillRollingForwards", kAutomatic, 1.0f, 0.1f, true, false, 1, 0, 0.4f, 10, std::nullopt},
        GearboxCase{"NoPermission", kAutomatic, 1.0f, 0.0f, false, false, 1, 0, 0, 0, std::nullopt},
        GearboxCase{"AChangeUnderWay", kAutomatic, 1.0f, 0.0f, true, true, 1, 0, 0, 0, std::nullopt},
        GearboxCase{"ReleasingTheBrakeInReverseLeavesIt", kAutomatic, 0.05f, -0.05f, true, false, -1, 0, 0.2f, -1, 0},
        GearboxCase{"StillReversingKeepsReverse", kAutomatic, 0.05f, -0.5f, true, false, -1, 0, 1.8f, -30, std::nullopt},
        GearboxCase{"SemiAutomaticNeverEngagesReverse", kSemi, 1.0f, 0.0f, true, false, 1, 0, 0, 0, std::nullopt},
        GearboxCase{"UpShiftAtTheTargetSpeed", kAutomatic, 0, 5.6f, true, false, 1, 0, 20, 200, 1},
        GearboxCase{"NoUpShiftWhileTheFrontWheelStands", kAutomatic, 0, 5.6f, true, false, 1, 0, 25, 0, std::nullopt},
        GearboxCase{"NoUpShiftFromTheTopGear", kAutomatic, 0, 60, true, false, 1, 5, 220, 2000, std::nullopt},
        GearboxCase{"SemiAutomaticUpShiftsForwards", kSemi, 0, 5.6f, true, false, 1, 0, 21, 200, 1},
        GearboxCase{"SemiAutomaticNoUpShiftInReverse", kSemi, 0, -5.6f, true, false, -1, 0, 21, 200, std::nullopt},
        GearboxCase{"DownShiftBelowEightyPercent", kAutomatic, 0, 8.6f, true, false, 1, 2, 31, 300, 1},
        GearboxCase{"NoDownShiftAboveEightyPercent", kAutomatic, 0, 9.2f, true, false, 1, 2, 33, 300, std::nullopt},
        GearboxCase{"ManualGearboxDecidesNothing", kManual, 1.0f, 0.0f, true, false, 1, 2, 0, 0, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// resetTime belongs to the caller and lives on between calls, so separate spells on the side add
// up. Being upright, fast or kinematic pauses the count without clearing it.
TEST(RollOverResetTest, CountsTimeOnTheSideAcrossEpisodesAndResetsAfterThreeSeconds) {
    float resetTime = 0;
    const float frame = 0.25f;  // exact in binary, so the 3 s boundary is exact
    int resets = 0;
    auto run = [&](float seconds, float roll, float speed, bool kinematic = false) {
        // Adding 0.5 rounds the frame count to the nearest whole number: 2 s / 0.25 s gives 8
        // frames.
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) {
            if (Rules::RollOverResetDue(resetTime, speed, kinematic, true, roll, frame)) ++resets;
        }
    };
    run(2.0f, 90, 0);
    run(5.0f, 0, 0);  // upright: the count is kept, not cleared
    EXPECT_NEAR(resetTime, 2.0f, 1e-4f);
    run(1.0f, 180, 6);    // too fast to count
    // A roll of 200 would count by itself, so it is the kinematic flag that is tested here.
    run(1.0f, 200, 0, true);  // kinematic: paused
    run(1.0f, 60, 0);     // 60 and 300 are upright enough
    run(1.0f, 300, 0);
    EXPECT_EQ(resets, 0);
    // This brings the total from 2 s to exactly 3 s. A speed of 2 still counts as lying still.
    run(1.0f, 270, 2);
    EXPECT_EQ(resets, 0) << "exactly 3 s is not yet more than 3 s";
    run(0.25f, 270, 2);
    EXPECT_EQ(resets, 1) << "more than 3 s in total";
    // The reset also clears the timer, so the next one needs more than 3 s again.
    EXPECT_NEAR(resetTime, 0.0f, 1e-4f);
    // One frame of 5 s is past the limit by itself, so nothing but the autoReset switch can hold
    // the reset back.
    EXPECT_FALSE(Rules::RollOverResetDue(resetTime, 0, false, false, 90, 5)) << "autoReset off";
}

}  // namespace
}  // namespace game
