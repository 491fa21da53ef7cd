// The wheel and assist rules, one function per rule.
#include "game/vehicle/WheelRules.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/vehicle/VehicleMath.h"

namespace game {

using vmath::Clamp;
using vmath::Clamp01;

// Holds the arithmetic behind the wheels as functions without state: each result depends on the
// arguments alone, so they can be called in any order. The wheel component passes requested torque
// through TractionControl and then MotorTorque, and a brake request from BrakeFor through
// AntiLock. The remaining functions cover steering, camber, slide, grip, suspension and slip.
float WheelRules::WheelRPMToSpeed(float rpm, float radius, float verticalScale) {
    return rpm * radius / 2.9f * verticalScale;
}

bool WheelRules::OverTorque(float speedKmh, float maxspeed, bool engineRunning) {
    return speedKmh > maxspeed || !engineRunning;
}

float WheelRules::TractionControl(float torque, bool tcs, float rpm, float forwardSlip, float tcsStrength,
                                  float engineTorque) {
    // Below 100 rpm the torque passes unchanged, so slip while pulling away is not cut.
    if (!tcs || std::fabs(rpm) < 100.0f) return torque;
    // With torque 1000 and strength 0.5, slip 0.5 gives 250 and leaves 750, while slip -0.2 gives
    // -100 and leaves 900. Slip from 0 to 0.25 clamps to 0 in the last line and changes nothing.
    const float x = forwardSlip * torque * tcsStrength;
    const float ceiling = std::fabs(engineTorque);
    if (forwardSlip > 0.25f) return torque - Clamp(x, 0.0f, ceiling);
    return torque + Clamp(x, -ceiling, 0.0f);
}

float WheelRules::MotorTorque(float torque, const MotorInput& in) {
    if (in.overTorque) return 0.0f;
    const float direction = static_cast<float>(in.direction);
    // Torque 1000, clutch 0.25, gas 0.8, curve 0.5 and direction -1 give -300; a fully pressed
    // clutch (1) gives no drive.
    return torque * (1.0f - in.clutchInput) * in.gas * in.curveValue * direction;
}

float WheelRules::SteerAngle(float steerAngleLimit, float steerInput) {
    // The absolute value keeps the lower bound below the upper one if the limit is negative.
    const float limit = std::fabs(steerAngleLimit);
    return Clamp(steerAngleLimit * steerInput, -limit, limit);
}

std::optional<float> WheelRules::BrakeFor(WheelPlace place, const BrakeInput& in) {
    std::optional<float> brake;
    if (in.handbrakeInput > 0.1f) {
        // Only the two rear wheels: extra rear wheels keep what they had, like the front ones.
        if (place == WheelPlace::RearLeft || place == WheelPlace::RearRight) {
            brake = in.brakeTorque * 1.5f * in.handbrakeInput;
        }
    } else if (IsFront(place)) {
        // With brakeTorque 2000 and pedal 0.6 a front wheel gets 1200 and a rear one 600.
        brake = in.brakeTorque * Clamp01(in.brake);
    } else if (IsRear(place)) {
        brake = in.brakeTorque * Clamp01(in.brake) * 0.5f;
    }
    // ESP comes last and also runs under the handbrake, so it can overwrite a handbrake value or
    // fill an empty one.
    if (!in.esp) return brake;
    const float espTorque = in.brakeTorque * in.espStrength;
    // Understeer brakes the rear wheel on the side the front is sliding toward; oversteer the front one.
    if (in.underSteering) {
        if (place == WheelPlace::RearLeft) brake = espTorque * (in.frontSlip <= 0.0f ? -in.frontSlip : 0.0f);
        if (place == WheelPlace::RearRight) brake = espTorque * std::max(in.frontSlip, 0.0f);
    }
    if (in.overSteering) {
        if (place == WheelPlace::FrontLeft) brake = espTorque * (in.rearSlip <= 0.0f ? -in.rearSlip : 0.0f);
        if (place == WheelPlace::FrontRight) brake = espTorque * std::max(in.rearSlip, 0.0f);
    }
    return brake;
}

float WheelRules::AntiLock(float brake, bool abs, float handbrakeInput, float forwardSlip, float absThreshold) {
    // The brake is a torque, so clamping turns 1 or more into 1 and the slip alone decides; with
    // no brake asked for the product is 0.
    if (abs && handbrakeInput <= 0.1f && std::fabs(forwardSlip) * Clamp01(brake) >= absThreshold) return 0.0f;
    return brake;
}

float WheelRules::CamberAngle(float localX, float camber) { return localX < 0.0f ? -camber : camber; }

float WheelRules::SlideAngle(const glm::vec3& velocity, const glm::vec3& carUp, const glm::vec3& carForward) {
    glm::vec3 flat = velocity - carUp * glm::dot(velocity, carUp);
    const float length = glm::length(flat);
    // Near standstill the direction is meaningless and dividing could blow up, so a zero vector
    // makes the angle 0.
    flat = length > 0.00001f ? flat / length : glm::vec3(0.0f);
    // Rounding can push the product just past 1, where asin returns NaN, hence the clamp.
    return -std::asin(Clamp(glm::dot(glm::cross(flat, carForward), carUp), -1.0f, 1.0f));
}

float WheelRules::HelpedSidewaysStiffness(float slideAngle, float wheelSteerAngle, float strength, float yawRate) {
    // Opposite signs mean steering against the slide: strength 0.1 at yaw rate 3 leaves a factor
    // of 0.7.
    if (slideAngle * wheelSteerAngle < 0.0f) return 1.0f - Clamp01(strength * std::fabs(yawRate));
    return 1.0f;
}

float WheelRules::SuspensionTravel(bool grounded, float hitLocalY, float radius, float suspensionDistance) {
    if (!grounded || suspensionDistance <= 0.0f) return 1.0f;
    // A contact at -0.4 with radius 0.3 and suspension 0.2 gives 0.5. The result is not clamped.
    return (-hitLocalY - radius) / suspensionDistance;
}

WheelRules::EspState WheelRules::EspCheck(float slipFL, float slipFR, float slipRL, float slipRR, float threshold) {
    EspState state;
    // Slips are added with their signs, so 0.3 and -0.3 on one axle cancel out.
    state.frontSlip = slipFL + slipFR;
    state.rearSlip = slipRL + slipRR;
    state.overSteering = std::fabs(state.frontSlip) >= threshold;
    state.underSteering = std::fabs(state.rearSlip) >= threshold;
    return state;
}

}  // namespace game
