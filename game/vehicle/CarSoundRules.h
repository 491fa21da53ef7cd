// The car sound rules as plain functions: engine load and idle volume and pitch, the reversing beeper and the
// brake squeal.
#pragma once

namespace game {

class CarSoundRules {
public:
    // How far a pitch moves toward its goal per call: the physics step x 50, clamped to 0..1.
    [[nodiscard]] static float PitchRate(float fixedDeltaTime);
    // The engine pitch for an engine speed; 7000 rpm is the fixed top of the scale, whatever the car's limit.
    [[nodiscard]] static float EnginePitch(float minPitch, float maxPitch, float engineRPM);
    // The loaded engine follows the throttle within the volume range, scaled by the sound setting.
    [[nodiscard]] static float EngineOnVolume(float gas, float minVolume, float maxVolume, float soundLevel);
    // The idle engine fades out as the engine reaches half its limit.
    [[nodiscard]] static float EngineIdleVolume(float maxVolume, float soundLevel, float engineRPM, float maxEngineRPM);
    // Beeper volume and pitch (both the same) while reversing; 0 otherwise.
    [[nodiscard]] static float ReversingLevel(int direction, float speedKmh);
    // Squeal volume: how hard the front wheels brake times how fast the front-left one turns.
    [[nodiscard]] static float BrakeSquealVolume(int direction, float maxBrakeSoundVolume, float frontLeftBrakeTorque,
                                                 float frontRightBrakeTorque, float brakeTorque, float frontLeftRpm);
};

}  // namespace game
