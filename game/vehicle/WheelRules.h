// The wheel and assist rules as plain functions: wheel speed, motor torque with traction control, steering,
// brakes with handbrake, ABS and ESP, camber, the traction helper, anti-roll bars and the ESP check.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace game {

// Which of the car's wheels a wheel is; extra rear wheels (trucks) take the pedal brake like rear wheels but
// not the handbrake.
enum class WheelPlace { FrontLeft, FrontRight, RearLeft, RearRight, ExtraRear, Unassigned };

class WheelRules {
public:
    [[nodiscard]] static bool IsFront(WheelPlace place) { return place == WheelPlace::FrontLeft || place == WheelPlace::FrontRight; }
    [[nodiscard]] static bool IsRear(WheelPlace place) {
        return place == WheelPlace::RearLeft || place == WheelPlace::RearRight || place == WheelPlace::ExtraRear;
    }

    // Wheel speed in the units the gear tables use (close to km/h): rpm x radius / 2.9 x the car's vertical scale.
    [[nodiscard]] static float WheelRPMToSpeed(float rpm, float radius, float verticalScale);

    // No drive above top speed or with the engine off.
    [[nodiscard]] static bool OverTorque(float speedKmh, float maxspeed, bool engineRunning);

    // Traction control on a turning wheel (|rpm| >= 100): a spinning wheel (forward slip over 0.25) loses
    // slip x torque x strength, at most engineTorque; a sliding one (negative slip) loses likewise.
    [[nodiscard]] static float TractionControl(float torque, bool tcs, float rpm, float forwardSlip, float tcsStrength,
                                               float engineTorque);

    struct MotorInput {
        float clutchInput = 0;
        float gas = 0;          // effective throttle
        float curveValue = 1;   // the gear's torque curve at the wheel's speed
        int direction = 1;
        bool overTorque = false;
    };
    // The motor torque one wheel is given from the torque it is asked for.
    [[nodiscard]] static float MotorTorque(float torque, const MotorInput& in);

    // Steer angle from the input, within the current steering limit.
    [[nodiscard]] static float SteerAngle(float steerAngleLimit, float steerInput);

    struct BrakeInput {
        float brakeTorque = 2000;
        float handbrakeInput = 0;
        float brake = 0;   // effective brake
        bool esp = true;
        bool underSteering = false;
        bool overSteering = false;
        float espStrength = 0.25f;
        float frontSlip = 0;
        float rearSlip = 0;
    };
    // The brake torque a wheel is asked for this frame; empty when it keeps what it had (all but the two rear
    // wheels under the handbrake). ESP braking replaces the pedal brake of the wheel it acts on.
    [[nodiscard]] static std::optional<float> BrakeFor(WheelPlace place, const BrakeInput& in);
    // ABS (not under the handbrake): a wheel whose forward slip reaches the threshold is released.
    [[nodiscard]] static float AntiLock(float brake, bool abs, float handbrakeInput, float forwardSlip, float absThreshold);

    // The z angle of a wheel's local rotation: left wheels (local x < 0) tilt the other way.
    [[nodiscard]] static float CamberAngle(float localX, float camber);

    // Signed slide angle (radians) between the car's heading and its horizontal velocity; 0 at rest.
    [[nodiscard]] static float SlideAngle(const glm::vec3& velocity, const glm::vec3& carUp, const glm::vec3& carForward);
    // Sideways grip factor of a front wheel: reduced by the yaw rate while it steers against the slide.
    [[nodiscard]] static float HelpedSidewaysStiffness(float slideAngle, float wheelSteerAngle, float strength,
                                                       float yawRate);

    // Suspension extension 0 (compressed) .. 1 (extended); 1 in the air. hitLocalY: the contact's height in
    // the wheel's local space.
    [[nodiscard]] static float SuspensionTravel(bool grounded, float hitLocalY, float radius, float suspensionDistance);

    struct EspState {
        float frontSlip = 0;
        float rearSlip = 0;
        bool overSteering = false;
        bool underSteering = false;
    };
    [[nodiscard]] static EspState EspCheck(float slipFL, float slipFR, float slipRL, float slipRR, float threshold);
};

}  // namespace game
