// The touch-control rules as plain functions: pedal travel, the on-screen wheel's angle and input, how the
// controls combine into the car's inputs, and the one-pedal tutorial layouts.
#pragma once

#include <glm/vec2.hpp>

namespace game {

class TouchControlRules {
public:
    // A pedal or button rises at twice the sensitivity while pressed and falls at the gravity, within 0..1.
    [[nodiscard]] static float PedalStep(float input, bool pressing, float frameSeconds, float sensitivity, float gravity);

    // The angle in degrees (0..180) between the screen's up direction and `offset` (y grows upwards).
    [[nodiscard]] static float AngleFromUp(const glm::vec2& offset);

    struct WheelDrag {
        float angle = 0;      // steeringWheelAngle
        float tempAngle = 0;  // steeringWheelTempAngle: the touch's angle at the previous frame
    };
    // One frame of a held wheel: the touch's change of angle turns the wheel (clockwise on the right half),
    // except within the dead zone around the centre; the angle stays within +-maximum.
    static void DragWheel(WheelDrag& wheel, const glm::vec2& touch, const glm::vec2& centre, float deadZoneRadius,
                          float maximumAngle);
    // One frame of a released wheel: it returns toward the centre by `speed` degrees, snapping when closer.
    [[nodiscard]] static float ReturnWheel(float angle, float speed);
    // The steering input of a wheel angle, in hundredths (halves to even).
    [[nodiscard]] static float WheelInput(float angle, float maximumAngle);
    // The same with a dead zone: `deadZone` degrees each side of centre give no steer, and the rest of the
    // travel spreads over the whole input, so full lock still steers fully. A dead zone of 0 is the plain rule.
    [[nodiscard]] static float WheelInput(float angle, float maximumAngle, float deadZone);
    // The player's steering sensitivity as a curve on a steer of -1..1: sign(s) |s|^(1 / sensitivity). Above 1
    // it answers sooner near centre, below 1 it is finer there; centre and full lock stay where they are, and 1
    // leaves the steer untouched. Beyond full lock (several controls at once) the steer passes through.
    [[nodiscard]] static float SteerCurve(float steer, float sensitivity);
    // Tilt steering from the device's sideways acceleration in g (the sine of its roll): the roll the player
    // calibrated as rest (degrees) steers nothing; the vehicle's gain and the player's sensitivity scale it.
    [[nodiscard]] static float TiltSteer(float accelerationX, float gain, float sensitivity, float restDegrees);
    // The roll (degrees) a sideways acceleration shows: what "centre" takes as the rest angle.
    [[nodiscard]] static float RollDegrees(float accelerationX);

    struct ControlInputs {
        float gas = 0, brake = 0, left = 0, right = 0, wheel = 0, gyro = 0, handbrake = 0;
        float verticalAxis = 0, horizontalAxis = 0;  // keyboard axes, added in
        float steerSensitivity = 1;  // the curve on the buttons' and the wheel's steer (SteerCurve)
    };
    struct CarInputs {
        float gas = 0, brake = 0, steer = 0, handbrake = 0;
    };
    // The car's raw inputs from the on-screen controls plus the keyboard axes.
    [[nodiscard]] static CarInputs Combine(const ControlInputs& in);

    // What the tutorial levels show: level 1 is gas only, level 2 brake only, until the first pedal input.
    struct TutorialLayout {
        bool applies = false;        // levels other than 1 and 2 leave the controls alone
        bool hideSteering = false;   // left and right buttons and the wheel
        bool hideGas = false;
        bool hideBrake = false;
        bool hideDriveTypeSwitch = false;
        bool guideShown = false;
        bool arrowAccelShown = false;  // only meaningful in level 1
        bool arrowBrakeShown = false;  // only meaningful in level 2
    };
    [[nodiscard]] static TutorialLayout TutorialFor(int currentLevel, bool levelStarted);
};

}  // namespace game
