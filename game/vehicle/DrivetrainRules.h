// The car controller's drivetrain rules as plain functions: gear tables, effective pedals, steering limit,
// engine speed, clutch, rev limiter, reverse permission, gearbox decisions and the roll-over reset.
#pragma once

#include <optional>
#include <vector>

namespace game {

class DrivetrainRules {
public:
    // How the pedals are read: the automatic gearbox (not semi-automatic) swaps them in reverse.
    struct PedalMode {
        bool automaticGear = true;
        bool semiAutomaticGear = false;
        [[nodiscard]] bool SwapsInReverse() const { return automaticGear && !semiAutomaticGear; }
    };

    // Resizes the tables to totalGears (top speeds) and totalGears - 1 (up-shift speeds) entries, zero-filled
    // when their length was wrong, then computes each gear's top speed. Up-shift speeds keep their values.
    static void RefreshGearTables(float maxspeed, int totalGears, std::vector<float>& maxSpeedForGear,
                                  std::vector<float>& targetSpeedForGear);
    // Entry `index` of a table, or 0 when the table is too short (a template error must not read out of bounds).
    [[nodiscard]] static float Entry(const std::vector<float>& table, int index);

    // The throttle the drivetrain uses: in reverse with the automatic gearbox the brake pedal drives.
    [[nodiscard]] static float EffectiveGas(float gasInput, float brakeInput, int direction, bool changingGear,
                                            bool cutGas, PedalMode mode);
    // The brake the drivetrain uses: in reverse with the automatic gearbox the gas pedal brakes.
    [[nodiscard]] static float EffectiveBrake(float gasInput, float brakeInput, int direction, bool cutGas,
                                              PedalMode mode);

    // The steering limit falls linearly from the template's angle at rest to the high-speed angle.
    [[nodiscard]] static float SteerLimit(float orgSteerAngle, float highspeedsteerAngle,
                                          float highspeedsteerAngleAtspeed, float speedKmh);

    struct EngineInput {
        float maxEngineRPM = 7000;
        float engineInertia = 1;
        float gas = 0;           // effective throttle
        float clutchInput = 0;   // 1 = open
        float idleInput = 0;
        float wheelRatio = 0;    // driven wheel speed over the gear's top speed, signed by direction
    };
    // One physics step of the engine speed: the target follows throttle (clutch open) or the wheels (closed),
    // moves by at most engineInertia x 100 rpm, and engineRPM smooths toward it faster at high revs.
    static void StepEngine(const EngineInput& in, float dt, float& rawEngineRPM, float& engineRPM);
    // Driven wheel speed over the current gear's top speed (0 when that top speed is 0).
    [[nodiscard]] static float WheelRatio(float rearLeftSpeed, float rearRightSpeed, int direction,
                                          float gearTopSpeed);

    struct ClutchInput {
        bool engineRunning = false;
        float engineRPM = 0;
        float minEngineRPM = 1000;
        int currentGear = 0;
        bool changingGear = false;
        float clutchInertia = 0.25f;
        float drivenWheelSpeed = 0;     // mean of the two rear wheels' speed
        float firstUpShiftSpeed = 0;    // entry 0 of targetSpeedForGear
        float gas = 0;                  // effective throttle
        bool cutGas = false;
        float handbrakeInput = 0;
        bool neutral = false;
    };
    // Idle throttle that keeps the engine near idle speed.
    [[nodiscard]] static float IdleInput(bool engineRunning, float engineRPM, float minEngineRPM);
    // One physics step of the clutch (1 = open): slips when pulling away in first gear, opens during a change.
    [[nodiscard]] static float StepClutch(float clutchInput, const ClutchInput& in, float dt);

    // Cuts the throttle at 5% over the limit and restores it below the limit; in between it holds.
    [[nodiscard]] static bool RevLimiter(bool cutGas, bool useRevLimiter, float engineRPM, float maxEngineRPM);

    // Whether holding the brake at a standstill may engage reverse.
    [[nodiscard]] static bool ReversePermission(bool canGoReverseNow, bool autoReverse, float effectiveBrake,
                                                float speedKmh, float localForwardVelocity);

    struct GearboxInput {
        PedalMode mode;
        float brakeInput = 0;             // the raw pedal, not the effective brake
        float localForwardVelocity = 0;   // m/s along the car's forward axis
        bool canGoReverseNow = false;
        bool changingGear = false;
        int direction = 1;
        int currentGear = 0;
        int totalGears = 6;
        float speedKmh = 0;
        const std::vector<float>* targetSpeedForGear = nullptr;
        float frontLeftRpm = 0;
    };
    // The gear change the automatic gearbox starts this step (-1 reverse), if any. A started change sets
    // changingGear at once, so at most one change starts per step.
    [[nodiscard]] static std::optional<int> GearboxDecision(const GearboxInput& in);

    // Adds the frame to the roll-over time while the car lies on its side or roof (roll 60..300 degrees)
    // slowly; true when the car has spent more than 3 s so and is to be set upright (the time then restarts).
    [[nodiscard]] static bool RollOverResetDue(float& resetTime, float speedKmh, bool kinematic, bool autoReset,
                                               float rollDegrees, float frameSeconds);
};

}  // namespace game
