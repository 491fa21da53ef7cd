// The drivetrain rules of the car controller, one function per rule.
#include "game/vehicle/DrivetrainRules.h"

#include <cmath>

#include "game/vehicle/VehicleMath.h"

namespace game {

using vmath::Clamp01;

// Works out the car's pedals, steering limit, engine speed, clutch and gear changes from plain
// values. Whatever lasts between steps, such as engine speed, clutch, throttle cut and reverse
// permission, is kept by the caller and passed in again. The effective gas feeds the clutch and
// the engine, while the engine also takes the idle throttle and the wheel ratio. The rev limiter's
// cut closes the throttle and opens the clutch.
void DrivetrainRules::RefreshGearTables(float maxspeed, int totalGears, std::vector<float>& maxSpeedForGear,
                                        std::vector<float>& targetSpeedForGear) {
    const size_t gears = totalGears > 0 ? static_cast<size_t>(totalGears) : 0;
    const size_t shifts = gears > 0 ? gears - 1 : 0;
    // Only a wrong length reallocates, so the step allocates nothing once the tables fit.
    if (maxSpeedForGear.size() != gears) maxSpeedForGear.assign(gears, 0.0f);
    if (targetSpeedForGear.size() != shifts) targetSpeedForGear.assign(shifts, 0.0f);
    for (size_t i = 0; i < gears; ++i) {
        // With maxspeed 200 and 5 gears the first gear tops out at 44 and the last at 220, a tenth
        // above maxspeed.
        maxSpeedForGear[i] = maxspeed * 1.1f * static_cast<float>(i + 1) / static_cast<float>(totalGears);
    }
}

float DrivetrainRules::Entry(const std::vector<float>& table, int index) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return 0.0f;
    return table[static_cast<size_t>(index)];
}

float DrivetrainRules::EffectiveGas(float gasInput, float brakeInput, int direction, bool changingGear, bool cutGas,
                                    PedalMode mode) {
    // Tested before the pedal swap, so a gear change or a throttle cut also stops the brake pedal
    // from driving in reverse.
    if (changingGear || cutGas) return 0.0f;
    if (mode.SwapsInReverse() && direction == -1) return Clamp01(brakeInput);
    return Clamp01(gasInput);
}

float DrivetrainRules::EffectiveBrake(float gasInput, float brakeInput, int direction, bool cutGas, PedalMode mode) {
    if (!mode.SwapsInReverse()) return Clamp01(brakeInput);
    if (cutGas) return 0.0f;
    return Clamp01(direction == -1 ? gasInput : brakeInput);
}

float DrivetrainRules::SteerLimit(float orgSteerAngle, float highspeedsteerAngle, float highspeedsteerAngleAtspeed,
                                  float speedKmh) {
    // A zero reference speed means "always at the high-speed limit".
    const float ratio = highspeedsteerAngleAtspeed > 0.0f ? Clamp01(speedKmh / highspeedsteerAngleAtspeed) : 1.0f;
    // With 40 degrees at rest and 10 at 100 km/h, a car at 50 km/h gets 25.
    return orgSteerAngle + (highspeedsteerAngle - orgSteerAngle) * ratio;
}

void DrivetrainRules::StepEngine(const EngineInput& in, float dt, float& rawEngineRPM, float& engineRPM) {
    const float ceiling = in.maxEngineRPM * 1.1f;
    // With a 7000 rpm limit the ceiling is 7700: a closed clutch and a wheel ratio of 0.5 aim at
    // 3850. The inner clamp keeps a negative wheel ratio from taking revs off the throttle's
    // share.
    float target = ceiling * Clamp01(in.gas * in.clutchInput + in.idleInput +
                                     Clamp01((1.0f - in.clutchInput) * in.wheelRatio));
    // The cap counts per call and does not scale with dt. At inertia 1, going from 1000 towards
    // 5000 reaches 1100 in this step.
    const float maxChange = in.engineInertia * 100.0f;
    if (std::fabs(target - rawEngineRPM) > maxChange) {
        target = rawEngineRPM + (target > rawEngineRPM ? maxChange : -maxChange);
    }
    rawEngineRPM = vmath::Clamp(target, 0.0f, ceiling);
    const float revs = in.maxEngineRPM > 0.0f ? Clamp01(rawEngineRPM / in.maxEngineRPM) : 1.0f;
    // At dt 0.02 the blend is 0.1 at zero revs, 0.55 at half and 1 at the limit, where engineRPM
    // takes the raw value at once.
    const float t = Clamp01(dt * 5.0f + (dt * 50.0f - dt * 5.0f) * revs);
    engineRPM += (rawEngineRPM - engineRPM) * t;
}

float DrivetrainRules::WheelRatio(float rearLeftSpeed, float rearRightSpeed, int direction, float gearTopSpeed) {
    if (gearTopSpeed == 0.0f) return 0.0f;
    // The direction turns backward rolling positive in reverse: two wheels at -10 with a top speed
    // of 40 give 0.25.
    return (rearLeftSpeed + rearRightSpeed) * static_cast<float>(direction) * 0.5f / gearTopSpeed;
}

float DrivetrainRules::IdleInput(bool engineRunning, float engineRPM, float minEngineRPM) {
    if (!engineRunning) return 0.0f;
    if (minEngineRPM <= 0.0f) return 0.0f;  // no idle speed to hold
    // Fades out as the engine nears idle speed: 750 of 1000 rpm gives 0.25.
    return 1.0f - Clamp01(engineRPM / minEngineRPM);
}

float DrivetrainRules::StepClutch(float clutchInput, const ClutchInput& in, float dt) {
    const float rate = Clamp01(dt * 5.0f);
    if (in.currentGear > 0) {
        const float goal = in.changingGear ? 1.0f : 0.0f;
        clutchInput += (goal - clutchInput) * rate;
    } else {
        const float closing = in.firstUpShiftSpeed != 0.0f ? Clamp01(in.drivenWheelSpeed / in.firstUpShiftSpeed) : 0.0f;
        const float slip = in.clutchInertia * (1.0f - closing);
        // No gas aims at fully open. Full gas aims at the slip, which is clutchInertia at a
        // standstill and 0 at the first up-shift speed, so the clutch closes as the car gathers
        // speed.
        const float goal = 1.0f + std::min(std::fabs(in.gas), 1.0f) * (slip - 1.0f);
        clutchInput += (goal - clutchInput) * rate;
    }
    // Comes after the smoothing, so the clutch opens at once; when the cause ends, it eases back
    // from 1.
    if (in.cutGas || in.handbrakeInput >= 0.1f || in.neutral) clutchInput = 1.0f;
    return Clamp01(clutchInput);
}

bool DrivetrainRules::RevLimiter(bool cutGas, bool useRevLimiter, float engineRPM, float maxEngineRPM) {
    // With a limit of 7000 the cut starts at 7350 and ends below 7000. At 7100 the caller's last
    // value stands, which keeps the throttle from flickering.
    if (useRevLimiter && engineRPM >= maxEngineRPM * 1.05f) return true;
    if (engineRPM < maxEngineRPM) return false;
    return cutGas;
}

bool DrivetrainRules::ReversePermission(bool canGoReverseNow, bool autoReverse, float effectiveBrake, float speedKmh,
                                        float localForwardVelocity) {
    if (autoReverse) return true;
    if (effectiveBrake < 0.1f && speedKmh < 5.0f) canGoReverseNow = true;
    // Braking while still rolling forwards withdraws it, even in the slow band where both hold.
    if (effectiveBrake > 0.0f && localForwardVelocity > 1.0f) canGoReverseNow = false;
    // If neither condition held, the earlier permission stays. It is earned with the pedal up, so
    // it must outlast the hard press that GearboxDecision asks for.
    return canGoReverseNow;
}

std::optional<int> DrivetrainRules::GearboxDecision(const GearboxInput& in) {
    if (in.mode.SwapsInReverse()) {
        // Selecting reverse needs a nearly full pedal and a car that is not rolling forwards;
        // releasing the pedal below returns to gear 0.
        if (in.brakeInput > 0.9f && in.localForwardVelocity < 0.1f && in.canGoReverseNow && !in.changingGear &&
            in.direction != -1) {
            return -1;
        }
        if (in.brakeInput < 0.1f && in.localForwardVelocity > -0.1f && in.direction == -1 && !in.changingGear) {
            return 0;
        }
    }
    if (!in.mode.automaticGear || in.changingGear) return std::nullopt;
    static const std::vector<float> none;
    const std::vector<float>& targets = in.targetSpeedForGear ? *in.targetSpeedForGear : none;
    if (in.currentGear < in.totalGears - 1 && in.speedKmh >= Entry(targets, in.currentGear) && in.frontLeftRpm > 0.0f &&
        !(in.mode.semiAutomaticGear && in.direction == -1)) {
        return in.currentGear + 1;
    }
    // Shifting down waits for 80% of the up-shift speed: a change up at 40 km/h is undone only
    // below 32, so the gearbox does not hunt around one speed.
    if (in.currentGear >= 1 && in.speedKmh < 0.8f * Entry(targets, in.currentGear - 1) && in.direction != -1) {
        return in.currentGear - 1;
    }
    return std::nullopt;
}

bool DrivetrainRules::RollOverResetDue(float& resetTime, float speedKmh, bool kinematic, bool autoReset,
                                       float rollDegrees, float frameSeconds) {
    // The negated comparison also turns away a speed that is not a number.
    if (!(speedKmh < 5.0f) || kinematic || !autoReset) return false;
    if (!(rollDegrees > 60.0f && rollDegrees < 300.0f)) return false;
    resetTime += frameSeconds;
    if (resetTime <= 3.0f) return false;
    resetTime = 0.0f;
    return true;
}

}  // namespace game
