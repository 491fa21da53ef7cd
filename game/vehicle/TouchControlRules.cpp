// The touch-control rules, one function per rule.
#include "game/vehicle/TouchControlRules.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/vehicle/VehicleMath.h"

namespace game {

using vmath::Clamp;
using vmath::Clamp01;

namespace {
// Turns touches, tilt and axis readings into gas, brake, steering and handbrake values. A finger
// on the wheel goes through DragWheel, which adds up its turn, then WheelInput, which scales the
// turn to a steering share; ReturnWheel brings the wheel back towards zero. Combine adds these to
// the buttons, tilt and axes. Pedal values and wheel angles live with the caller between frames.
constexpr float kRadiansPerDegree = 0.017453292f;
}

float TouchControlRules::PedalStep(float input, bool pressing, float frameSeconds, float sensitivity, float gravity) {
    if (pressing) {
        // Pressing counts double: at sensitivity 2 the pedal is full after 0.25 s, while at
        // gravity 2 it takes 0.5 s to fall back.
        input += frameSeconds * sensitivity * 2.0f;
    } else {
        input -= frameSeconds * gravity;
    }
    return Clamp01(input);
}

float TouchControlRules::AngleFromUp(const glm::vec2& offset) {
    const float length = glm::length(offset);
    if (length < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos has no result.
    const float cosine = Clamp(offset.y / length, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

void TouchControlRules::DragWheel(WheelDrag& wheel, const glm::vec2& touch, const glm::vec2& centre,
                                  float deadZoneRadius, float maximumAngle) {
    const float newAngle = AngleFromUp(touch - centre);
    if (glm::length(touch - centre) > deadZoneRadius) {
        // The measured angle has no sign, so the side of the centre gives it: moving from 30 to 50
        // degrees adds 20 on the right and takes 20 off on the left.
        if (touch.x > centre.x) {
            wheel.angle += newAngle - wheel.tempAngle;
        } else {
            wheel.angle -= newAngle - wheel.tempAngle;
        }
    }
    wheel.angle = Clamp(wheel.angle, -maximumAngle, maximumAngle);
    // Tracked inside the dead zone too, so leaving it does not jump by the angle swept inside.
    wheel.tempAngle = newAngle;
}

float TouchControlRules::ReturnWheel(float angle, float speed) {
    if (std::fabs(angle) < 1e-5f) return angle;
    // A last step longer than what is left ends at zero instead of swinging past it.
    if (speed > std::fabs(angle)) return 0.0f;
    return angle - (angle > 0.0f ? speed : -speed);
}

float TouchControlRules::WheelInput(float angle, float maximumAngle) {
    if (maximumAngle == 0.0f) return 0.0f;
    // Rounded to hundredths: 100 of 270 degrees gives 0.37.
    return vmath::RoundHalfEven(angle / maximumAngle * 100.0f) / 100.0f;
}

float TouchControlRules::WheelInput(float angle, float maximumAngle, float deadZone) {
    if (deadZone <= 0.0f) return WheelInput(angle, maximumAngle);
    const float travel = maximumAngle - deadZone;
    // Counted from the zone's edge, so steering starts at zero there and still reaches full lock.
    // With a zone of 30 and a maximum of 270, 150 degrees gives 120 / 240 = 0.5.
    const float beyond = std::fabs(angle) - deadZone;
    if (travel <= 0.0f || beyond <= 0.0f) return 0.0f;
    return WheelInput(std::copysign(beyond, angle), travel);
}

float TouchControlRules::SteerCurve(float steer, float sensitivity) {
    const float magnitude = std::fabs(steer);
    if (sensitivity == 1.0f || sensitivity <= 0.0f || magnitude >= 1.0f) return steer;
    // Half lock becomes 0.25 at sensitivity 0.5, and the sign is put back after the power.
    return std::copysign(std::pow(magnitude, 1.0f / sensitivity), steer);
}

float TouchControlRules::TiltSteer(float accelerationX, float gain, float sensitivity, float restDegrees) {
    // The reading is a share of gravity, so the rest angle is compared by its sine: at 30 degrees
    // a reading of 0.5 steers nothing.
    const float rest = restDegrees == 0.0f ? 0.0f : std::sin(restDegrees * kRadiansPerDegree);
    return (accelerationX - rest) * gain * sensitivity;
}

float TouchControlRules::RollDegrees(float accelerationX) {
    return std::asin(Clamp(accelerationX, -1.0f, 1.0f)) / kRadiansPerDegree;
}

TouchControlRules::CarInputs TouchControlRules::Combine(const ControlInputs& in) {
    CarInputs out;
    out.gas = in.gas + Clamp01(in.verticalAxis);
    out.brake = in.brake + std::fabs(std::min(std::max(in.verticalAxis, -1.0f), 0.0f));
    // Buttons and wheel are curved separately; tilt is added as it is, since TiltSteer applies its
    // own sensitivity. The sum is not clamped here and can pass 1.
    out.steer = SteerCurve(in.right - in.left, in.steerSensitivity) + SteerCurve(in.wheel, in.steerSensitivity) +
                in.gyro + Clamp(in.horizontalAxis, -1.0f, 1.0f);
    out.handbrake = in.handbrake;
    return out;
}

TouchControlRules::TutorialLayout TouchControlRules::TutorialFor(int currentLevel, bool levelStarted) {
    TutorialLayout layout;
    // Other levels get the layout's defaults.
    if (currentLevel != 1 && currentLevel != 2) return layout;
    layout.applies = true;
    layout.hideSteering = true;
    layout.hideBrake = currentLevel == 1;
    layout.hideGas = currentLevel == 2;
    layout.hideDriveTypeSwitch = true;
    layout.guideShown = !levelStarted;
    layout.arrowAccelShown = currentLevel == 1 && !levelStarted;
    layout.arrowBrakeShown = currentLevel == 2 && !levelStarted;
    return layout;
}

}  // namespace game
