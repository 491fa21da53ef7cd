// The one shared settings object of the vehicle module, loaded on first use from "ValtroAssets/Valtro_Settings".
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodec.h"

namespace game {

class Valtro_Settings {
public:
    enum class ControllerType { Keyboard = 0, Mobile = 1, Custom = 2 };

    // Fields in declaration order; the resource's values replace these construction defaults.
    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;
    float maxAngularVelocity = 6.0f;
    // The on-screen controls work only with Mobile; the controller's own keyboard reading only with Keyboard.
    ControllerType controllerType = ControllerType::Keyboard;
    std::string verticalInput = "Vertical";
    std::string horizontalInput = "Horizontal";
    // Keys by their SDL names, as the engine's input reads them.
    std::string handbrakeKB = "Space";
    std::string startEngineKB = "I";
    std::string shiftGearUp = "Left Shift";
    std::string shiftGearDown = "Left Ctrl";
    std::string NGear = "N";
    std::string changeCameraKB = "C";
    bool useAutomaticGear = true;
    bool runEngineAtAwake = true;
    bool autoReverse = true;
    bool autoReset = true;
    bool useAccelerometerForSteering = false;
    // Written by the level and the settings popup from the profile's steering mode.
    bool useSteeringWheelForSteering = false;
    float UIButtonSensitivity = 3.0f;
    float UIButtonGravity = 5.0f;
    float gyroSensitivity = 2.0f;
    std::shared_ptr<engine::AudioClip> reversingClip;
    std::shared_ptr<engine::AudioClip> brakeClip;
    float maxGearShiftingSoundVolume = 0.25f;
    float maxCrashSoundVolume = 1.0f;
    float maxBrakeSoundVolume = 0.1f;

    static constexpr const char* kResourcePath = "ValtroAssets/Valtro_Settings";

    // The shared settings: loaded from the resource on first use; construction defaults (with one log line)
    // when the resource is missing or malformed. Never null.
    [[nodiscard]] static const std::shared_ptr<Valtro_Settings>& Instance();
    // Forgets the shared object so the next Instance() loads again (tests, and a changed data root).
    static void ResetInstance();
    // Registers the resource loader (JSON object of fields by name; clips by resource path).
    static void RegisterLoader();

    static void DescribeFields(engine::StructFieldList<Valtro_Settings>& fields);

private:
    static std::shared_ptr<Valtro_Settings> instance;
};

}  // namespace game
