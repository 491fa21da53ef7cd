// The car sound rules, one function per rule.
#include "game/vehicle/CarSoundRules.h"

#include "game/vehicle/VehicleMath.h"

namespace game {

using vmath::Clamp;
using vmath::Clamp01;

// Turns driving values such as throttle, revs and brake torque into pitches and volumes, keeping
// no state between calls.
float CarSoundRules::PitchRate(float fixedDeltaTime) { return Clamp01(fixedDeltaTime * 50.0f); }

// Linear: a range of 1 to 2 gives 1.5 at 3500 rpm.
float CarSoundRules::EnginePitch(float minPitch, float maxPitch, float engineRPM) {
    return minPitch + (maxPitch - minPitch) * Clamp01(engineRPM / 7000.0f);
}

// Only the limits are scaled: gas 1 with a range of 0.2 to 0.8 and sound level 0.5 gives 0.4.
float CarSoundRules::EngineOnVolume(float gas, float minVolume, float maxVolume, float soundLevel) {
    return Clamp(gas, minVolume * soundLevel, maxVolume * soundLevel);
}

float CarSoundRules::EngineIdleVolume(float maxVolume, float soundLevel, float engineRPM, float maxEngineRPM) {
    const float half = maxEngineRPM * 0.5f;
    // With a limit of 6000, 1500 rpm gives 0.5. A limit of zero or less counts as full revs, which
    // silences the idle sound.
    const float revs = half > 0.0f ? Clamp01(engineRPM / half) : 1.0f;
    return maxVolume * soundLevel * (1.0f - revs);
}

float CarSoundRules::ReversingLevel(int direction, float speedKmh) {
    return direction == -1 ? Clamp01(speedKmh / 60.0f) : 0.0f;
}

float CarSoundRules::BrakeSquealVolume(int direction, float maxBrakeSoundVolume, float frontLeftBrakeTorque,
                                       float frontRightBrakeTorque, float brakeTorque, float frontLeftRpm) {
    if (direction != 1) return 0.0f;
    // Torques 300 and 100 against 400 give 0.5; at 25 rpm the squeal is a quarter of its maximum.
    const float braking = brakeTorque > 0.0f ? Clamp01((frontLeftBrakeTorque + frontRightBrakeTorque) / (2.0f * brakeTorque)) : 0.0f;
    const float turning = Clamp01(frontLeftRpm / 50.0f);
    return maxBrakeSoundVolume * Clamp01(braking * turning);
}

}  // namespace game
