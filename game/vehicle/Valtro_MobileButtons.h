// The level interface's driving controls: reads the pedals, buttons, wheel, tilt and keyboard axes every frame
// into the car's inputs, starts the level clock at the first throttle, and runs the one-pedal tutorials.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/vehicle/ControlPreferences.h"

namespace engine {
class GameObject;
}

namespace game {

class Valtro_CarControllerV3;
class Valtro_Settings;
class Valtro_UIController;
class Valtro_UISteeringWheelController;

class Valtro_MobileButtons : public engine::Component {
public:
    // --- Fields in declaration order. ---
    std::shared_ptr<Valtro_Settings> ValtroSettingsInstance;
    engine::Ref<Valtro_CarControllerV3> carController;
    engine::Ref<Valtro_UIController> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
    engine::Ref<Valtro_UISteeringWheelController> steeringWheel;
    engine::Ref<engine::GameObject> gearButton, Guide, arrowBrake, arrowAccel;
    float gasInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0, steeringWheelInput = 0, handbrakeInput = 0,
          gyroInput = 0;
    bool levelStarted = false;
    // The player's tuning, read when the controls are enabled and followed as it changes.
    ControlTuning tuning;
    // Set while a program (the autopilot) presses the buttons: its steer is meant exactly as pressed, so the
    // player's steering curve does not bend it. The player's own tilt still goes through the player's tuning.
    bool commanded = false;

    [[nodiscard]] Valtro_Settings& ValtroSettings();

    // Before the first frame: not started; switched off unless the controls are the mobile kind.
    void Start() override;
    // Enabled: listens for cars starting up and for the player's tuning, finds the car and reads the tuning.
    // Disabled: stops listening.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame: controls into the car, the level clock, the tutorial layout.
    void Update() override;

    // A car announced itself: look for the car again.
    void Valtro_CarControllerV3_OnValtroSpawned(Valtro_CarControllerV3& car);

    static void DescribeFields(engine::FieldList<Valtro_MobileButtons>& fields);

private:
    void SetControllerByLevel();
    int spawnToken = 0;
    engine::Subscription tuningChanges;
};

}  // namespace game
