// The player's control tuning on its own: how sensitivity and the wheel's dead zone turn wheel angles and
// button travel into steer, how tilt sensitivity and the calibrated centre turn the device's roll into steer,
// that the defaults leave every input exactly as it was, and how the stored values are read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/vehicle/ControlPreferences.h"
#include "game/vehicle/TouchControlRules.h"
#include "tests/support/TempDirectory.h"

namespace game {
namespace {

using Rules = TouchControlRules;

// Pi / 180: roll angles are written in degrees, while std::sin takes radians.
constexpr float kDegrees = 0.017453292f;

// One row of the wheel table. The angle is signed, negative to the left, and the expected steer
// carries the same sign.
struct WheelCase {
    const char* name;
    float angle;  // degrees of wheel turn, of 270
    float deadZone;
    float sensitivity;
    float steer;  // what the car gets
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name for the
// parameter instead of its raw bytes.
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class WheelTuningTest : public ::testing::TestWithParam<WheelCase> {};

// Runs both halves of the path in order: WheelInput takes the dead zone out of the angle, then
// Combine bends the result by the sensitivity. For -142.5 degrees, dead zone 15 and sensitivity
// 0.5, (142.5 - 15) / (270 - 15) = 0.5, then 0.5^(1 / 0.5) = 0.25, and the sign is put back:
// -0.25.
TEST_P(WheelTuningTest, TurnsTheWheelsAngleIntoTheCarsSteer) {
    const WheelCase& c = GetParam();
    const float input = Rules::WheelInput(c.angle, 270, c.deadZone);
    Rules::ControlInputs in;
    in.wheel = input;
    in.steerSensitivity = c.sensitivity;
    // The tolerance is tight enough to tell 0.33 from 90 / 270 = 0.3333, so the wheel's rounding
    // to hundredths is part of what is checked.
    EXPECT_NEAR(Rules::Combine(in).steer, c.steer, 1e-4f);
}

// Sensitivity acts as the exponent 1 / sensitivity on the size of the input. 0 and 1 are unchanged
// by any such power, so the centre and full lock stay put while the travel between them bends. An
// angle exactly on the dead zone's edge still gives 0, and steer grows from 0 beyond it, without a
// jump.
INSTANTIATE_TEST_SUITE_P(Angles, WheelTuningTest, ::testing::Values(
    WheelCase{"QuarterTurnAsEver", 90, 0, 1, 0.33f},
    WheelCase{"QuarterTurnKeen", 90, 0, 1.5f, 0.47755f},   // 0.33^(2/3)
    WheelCase{"QuarterTurnFine", 90, 0, 0.5f, 0.1089f},    // 0.33^2
    WheelCase{"QuarterTurnLeftFine", -90, 0, 0.5f, -0.1089f},
    WheelCase{"FullLockKeen", 270, 0, 1.5f, 1.0f},
    WheelCase{"FullLockFine", -270, 0, 0.5f, -1.0f},
    WheelCase{"InsideTheDeadZone", 10, 15, 1, 0.0f},
    WheelCase{"AtTheDeadZonesEdge", -15, 15, 1.5f, 0.0f},
    WheelCase{"HalfwayBeyondTheDeadZone", 142.5f, 15, 1, 0.5f},  // 127.5 of the 255 left
    WheelCase{"HalfwayBeyondTheDeadZoneFine", -142.5f, 15, 0.5f, -0.25f},
    WheelCase{"FullLockWithADeadZone", 270, 45, 1, 1.0f},
    WheelCase{"Centred", 0, 15, 1.5f, 0.0f}));

// The buttons go through the same power curve as the wheel, applied to the travel with its sign
// kept.
TEST(ButtonTuningTest, SensitivityBendsTheButtonsTravelButKeepsFullLock) {
    struct Case {
        float right, left, sensitivity, steer;
    };
    // Worked rows: 0.3 at 0.5 gives 0.3^2 = 0.09; 0.25 to the left at 0.5 gives -(0.25^2) =
    // -0.0625; 0.64 at 1.5 gives 0.64^(2/3) = 0.74264.
    for (const Case& c : {Case{0.3f, 0, 1, 0.3f}, Case{0.3f, 0, 0.5f, 0.09f}, Case{0, 0.25f, 0.5f, -0.0625f},
                          Case{0.64f, 0, 1.5f, 0.74264f}, Case{1, 0, 0.5f, 1}, Case{0, 1, 1.5f, -1}}) {
        Rules::ControlInputs in;
        in.right = c.right;
        in.left = c.left;
        in.steerSensitivity = c.sensitivity;
        EXPECT_NEAR(Rules::Combine(in).steer, c.steer, 1e-4f) << c.right << " right, " << c.left << " left at " << c.sensitivity;
    }
}

// The two inputs simply add: 0.5 + 0.2 = 0.7. Were the curve applied to the sum it would give
// 0.49, and applied to the axis alone 0.25 + 0.2 = 0.45, so either mistake shows.
TEST(ButtonTuningTest, TheKeyboardAndTiltAreNotBentBySteeringSensitivity) {
    Rules::ControlInputs in;
    in.horizontalAxis = 0.5f;
    in.gyro = 0.2f;
    in.steerSensitivity = 0.5f;
    EXPECT_NEAR(Rules::Combine(in).steer, 0.7f, 1e-6f);
}

// One row of the tilt table, with angles in degrees and negative to the left.
struct TiltCase {
    const char* name;
    float rollDegrees;  // how the player holds the phone
    float sensitivity;
    float centreDegrees;  // the calibrated rest
    float steer;
};

void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class TiltTuningTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltTuningTest, TurnsTheDevicesRollIntoSteer) {
    const TiltCase& c = GetParam();
    // A phone rolled by an angle reads the sine of that angle, in g, along its x axis, so the roll
    // is turned into the reading TiltSteer takes.
    const float accelerationX = std::sin(c.rollDegrees * kDegrees);
    // The vehicle settings' own tilt gain is 2.
    EXPECT_NEAR(Rules::TiltSteer(accelerationX, 2, c.sensitivity, c.centreDegrees), c.steer, 1e-4f);
}

// The steer is (sin roll - sin centre) x 2 x sensitivity: the difference is between sines, not
// angles, so ten degrees past a rest of 20 gives 0.31596 and not the 0.34730 of ten degrees from
// level. TiltSteer itself does not limit the result to 1: level with a rest of 20 and sensitivity
// 2 gives -4 x sin 20 = -1.36808.
INSTANTIATE_TEST_SUITE_P(Rolls, TiltTuningTest, ::testing::Values(
    TiltCase{"TenDegreesAsEver", 10, 1, 0, 0.34730f},
    TiltCase{"TenDegreesHalfAsKeen", 10, 0.5f, 0, 0.17365f},
    TiltCase{"TenDegreesLeftTwiceAsKeen", -10, 2, 0, -0.69459f},
    TiltCase{"HeldAtTheCalibratedRest", 20, 1, 20, 0.0f},
    TiltCase{"TenPastTheRest", 30, 1, 20, 0.31596f},  // (sin 30 - sin 20) x 2
    TiltCase{"LevelWhileTheRestIsTipped", 0, 2, 20, -1.36808f},
    TiltCase{"RestTippedLeft", -25, 1, -25, 0.0f}));

// RollDegrees undoes the sine, so storing its result as the centre makes the present way of
// holding the phone steer nothing.
TEST(TiltTuningTest, CentreReadsTheRollTheDeviceIsHeldAt) {
    for (const float roll : {-40.0f, -12.5f, 0.0f, 25.0f, 60.0f}) {
        EXPECT_NEAR(Rules::RollDegrees(std::sin(roll * kDegrees)), roll, 1e-3f) << roll;
    }
    // The arcsine of 1.3 is not a number, so the reading has to be held at 1, which gives 90
    // degrees.
    EXPECT_FLOAT_EQ(Rules::RollDegrees(1.3f), 90.0f) << "a shaken phone reads past 1 g";
}

// The defaults must drive exactly as the controls did before any tuning: same floats, not merely close ones.
TEST(DefaultTuningTest, LeavesEveryInputBitForBitAsItWas) {
    const ControlTuning defaults;
    for (const float angle : {-270.0f, -133.7f, -1.4f, 0.0f, 0.9f, 45.0f, 90.0f, 201.3f, 270.0f}) {
        // The two-argument call is the reference without a dead zone. EXPECT_EQ on floats compares
        // exactly, so even a rounding difference in the last bit fails.
        EXPECT_EQ(Rules::WheelInput(angle, 270, defaults.WheelDeadZone()), Rules::WheelInput(angle, 270)) << angle;
    }
    // 1.7 lies past full lock on purpose: at the default sensitivity the curve must hand it back
    // as it is, without limiting it.
    for (const float steer : {-1.0f, -0.37f, 0.0f, 0.01f, 0.33f, 0.999f, 1.0f, 1.7f}) {
        EXPECT_EQ(Rules::SteerCurve(steer, defaults.SteerSensitivity()), steer) << steer;
    }
    // -1.2 is a reading past 1 g, and it too must come through as plain x times 2.
    for (const float x : {-1.2f, -0.5f, 0.0f, 0.173f, 0.9f}) {
        EXPECT_EQ(Rules::TiltSteer(x, 2, defaults.TiltSensitivity(), defaults.TiltCentre()), x * 2.0f) << x;
    }
}

// Gives each test its own database in its own folder. The order of the members matters: the folder
// must exist before the store opens a file in it, and members are destroyed in reverse, so the
// store goes first.
class ControlPreferencesTest : public ::testing::Test {
protected:
    testsupport::TempDirectory folder{"velmora-controls"};
    engine::KeyValueStore store{folder / "prefs.sqlite"};
};

TEST_F(ControlPreferencesTest, AnEmptyStoreGivesTheDefaults) {
    const ControlTuning tuning = ControlPreferences::Load(store);
    EXPECT_EQ(tuning.values, ControlTuning{}.values);
    EXPECT_FALSE(tuning.TiltOn()) << "tilt steering is the player's choice";
}

TEST_F(ControlPreferencesTest, EachSettingIsStoredUnderItsOwnKeyAndReadBack) {
    // Declared before the subscription, whose callback holds a reference to it, so that it
    // outlives the subscription.
    std::vector<std::pair<ControlSetting, float>> heard;
    engine::Subscription listening(ControlPreferences::Changed,
                                   [&](ControlSetting setting, float value) { heard.emplace_back(setting, value); });
    ControlPreferences::Write(store, ControlSetting::SteerSensitivity, 1.25f);
    ControlPreferences::Write(store, ControlSetting::WheelDeadZone, 12);
    ControlPreferences::Write(store, ControlSetting::TiltSensitivity, 0.5f);
    ControlPreferences::Write(store, ControlSetting::TiltCentre, -20);
    EXPECT_FLOAT_EQ(store.GetFloat("Controls.SteerSensitivity"), 1.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("Controls.WheelDeadZone"), 12);
    EXPECT_FLOAT_EQ(store.GetFloat("Controls.TiltSensitivity"), 0.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("Controls.TiltCentre"), -20);
    const ControlTuning tuning = ControlPreferences::Load(store);
    // The fifth value was not written and keeps its default of 0.
    EXPECT_EQ(tuning.values, (std::array<float, 5>{1.25f, 12, 0.5f, -20, 0}));
    // An ASSERT, because the next line indexes the fourth entry and must not run on a shorter
    // list.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[3], std::make_pair(ControlSetting::TiltCentre, -20.0f));
}

// Writes are limited before they are stored and announced: listeners hear 1.5, the upper limit,
// and not the 9 that was asked for.
TEST_F(ControlPreferencesTest, AWriteOutsideTheRangeStoresItsLimit) {
    float heard = 0;
    engine::Subscription listening(ControlPreferences::Changed, [&](ControlSetting, float value) { heard = value; });
    ControlPreferences::Write(store, ControlSetting::SteerSensitivity, 9);
    EXPECT_FLOAT_EQ(heard, 1.5f);
    EXPECT_FLOAT_EQ(ControlPreferences::Read(store, ControlSetting::SteerSensitivity), 1.5f);
    // NaN compares false with both limits, so a range check alone can let it through. It has to be
    // caught separately and becomes the default, not a limit.
    ControlPreferences::Write(store, ControlSetting::TiltCentre, NAN);
    EXPECT_FLOAT_EQ(ControlPreferences::Read(store, ControlSetting::TiltCentre), 0.0f) << "not a number: the default";
}

// Two kinds of bad text are told apart. Text that is not entirely a finite number falls back to
// the default of 1, while a finite number outside 0.5 to 1.5 moves to the nearer limit: 7 reads as
// 1.5 and -3 as 0.5.
TEST_F(ControlPreferencesTest, AWrongStoredValueIsOneLogLineAndASafeValue) {
    struct Case {
        const char* stored;
        float read;
        const char* logged;  // null: nothing
    };
    for (const Case& c : {Case{"1.25", 1.25f, nullptr}, Case{"fast", 1.0f, "not a number"}, Case{"", 1.0f, "not a number"},
                          Case{"1.2x", 1.0f, "not a number"}, Case{"nan", 1.0f, "not a number"},
                          Case{"inf", 1.0f, "not a number"}, Case{"7", 1.5f, "outside"}, Case{"-3", 0.5f, "outside"}}) {
        ASSERT_TRUE(store.SetString("Controls.SteerSensitivity", c.stored));
        // Made afresh for each row and after the write, so the count covers this row's Read alone.
        engine::LogCapture log;
        EXPECT_FLOAT_EQ(ControlPreferences::Read(store, ControlSetting::SteerSensitivity), c.read) << c.stored;
        if (c.logged) {
            EXPECT_EQ(log.Count("Controls.SteerSensitivity"), 1) << c.stored;
            EXPECT_TRUE(log.Contains(c.logged)) << c.stored;
        } else {
            EXPECT_EQ(log.Text(), "") << c.stored;
        }
    }
}

// Each setting falls back by itself: the unreadable dead zone gives 0 while the centre beside it
// keeps its 15.
TEST_F(ControlPreferencesTest, ACorruptValueSpoilsOnlyItsOwnSetting) {
    ASSERT_TRUE(store.SetString("Controls.WheelDeadZone", "wide"));
    ASSERT_TRUE(store.SetFloat("Controls.TiltCentre", 15));
    engine::LogCapture log;
    const ControlTuning tuning = ControlPreferences::Load(store);
    EXPECT_FLOAT_EQ(tuning.WheelDeadZone(), 0.0f);
    EXPECT_FLOAT_EQ(tuning.TiltCentre(), 15.0f);
    // One line for the whole Load also shows that keys missing from the store are not reported.
    EXPECT_EQ(log.Count("[ControlPreferences]"), 1);
}

}  // namespace
}  // namespace game
