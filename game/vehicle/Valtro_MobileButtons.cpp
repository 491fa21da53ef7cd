// The driving controls' per-frame work.
#include "game/vehicle/Valtro_MobileButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/TouchControlRules.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_UIController.h"
#include "game/vehicle/Valtro_UISteeringWheelController.h"
#include "engine/core/Link.h"
#include "game/vehicle/VehicleLevelLink.h"

namespace game {

namespace {

// Gathers the on-screen controls, tilt and key axes, has TouchControlRules::Combine merge them,
// and writes the result into the car. OnEnable finds the car, loads the tuning and subscribes to
// changes of both; OnDisable drops the subscriptions. Update first copies the raw inputs into
// fields, then drives the car if there is one to control, and reports back to the wheel how much
// steering came from elsewhere. SetControllerByLevel runs last because it depends on levelStarted,
// which Update sets just before it.
float InputOf(const engine::Ref<Valtro_UIController>& button) { return button ? button->input : 0.0f; }

// An unassigned reference is skipped, so a layout may lack some controls. SetActive is called only
// on a real change, as the tutorial layout is applied again every frame.
template <typename T>
void Show(const engine::Ref<T>& target, bool shown) {
    if (!target) return;
    engine::GameObject& object = target->GetGameObject();
    if (object.IsActiveSelf() != shown) object.SetActive(shown);
}

// Overload for references to game objects themselves, such as Guide and the arrows, which are
// switched directly and not through a component's object.
void Show(const engine::Ref<engine::GameObject>& target, bool shown) {
    if (target && target->IsActiveSelf() != shown) target->SetActive(shown);
}

}  // namespace

// Keeps its own shared pointer after the first call, so a later Valtro_Settings::ResetInstance
// does not change the settings this component uses.
Valtro_Settings& Valtro_MobileButtons::ValtroSettings() {
    if (!ValtroSettingsInstance) ValtroSettingsInstance = Valtro_Settings::Instance();
    return *ValtroSettingsInstance;
}

// The settings default to Keyboard, so without a resource that says Mobile the controls switch
// themselves off here.
void Valtro_MobileButtons::Start() {
    levelStarted = false;
    if (ValtroSettings().controllerType != Valtro_Settings::ControllerType::Mobile) SetEnabled(false);
}

void Valtro_MobileButtons::OnEnable() {
    // Both callbacks capture `this`, so OnDisable has to end them before the component can go
    // away.
    spawnToken = Valtro_CarControllerV3::OnValtroPlayerSpawned.Subscribe(
        [this](Valtro_CarControllerV3& car) { Valtro_CarControllerV3_OnValtroSpawned(car); });
    // May find nothing if the car does not exist yet; the spawn callback fills it in later, and
    // Update copes with an empty reference.
    carController = GetScene().FindObjectOfType<Valtro_CarControllerV3>();
    tuning = ControlPreferences::Load();
    tuningChanges = engine::Subscription(ControlPreferences::Changed,
                                         [this](ControlSetting setting, float value) { tuning.Set(setting, value); });
    if (steeringWheel) steeringWheel->deadZoneAngle = tuning.WheelDeadZone();
}

void Valtro_MobileButtons::OnDisable() {
    Valtro_CarControllerV3::OnValtroPlayerSpawned.Unsubscribe(spawnToken);
    spawnToken = 0;
    tuningChanges.Reset();
}

void Valtro_MobileButtons::Valtro_CarControllerV3_OnValtroSpawned(Valtro_CarControllerV3& car) {
    // The announcing car may belong to another scene being built; the controls drive this scene's car.
    Valtro_CarControllerV3* found = GetScene().FindObjectOfType<Valtro_CarControllerV3>();
    // The announced car is only the fallback for when the search finds none in this scene.
    carController = found ? found : &car;
}

void Valtro_MobileButtons::Update() {
    gasInput = InputOf(gasButton);
    brakeInput = InputOf(brakeButton);
    leftInput = InputOf(leftButton);
    rightInput = InputOf(rightButton);
    if (steeringWheel) {
        // Written every frame so that a tuning change received by the subscription also reaches
        // the wheel.
        steeringWheel->deadZoneAngle = tuning.WheelDeadZone();
        steeringWheelInput = steeringWheel->input;
    }

    Valtro_Settings& settings = ValtroSettings();
    // Either the shared settings or the player's tuning can turn tilt on. Otherwise the value is
    // set to 0, so no old tilt lingers after switching it off.
    gyroInput = settings.useAccelerometerForSteering || tuning.TiltOn()
                    ? TouchControlRules::TiltSteer(engine::Input::Acceleration().x, settings.gyroSensitivity,
                                                   tuning.TiltSensitivity(), tuning.TiltCentre())
                    : 0.0f;
    handbrakeInput = InputOf(handbrakeButton);

    float otherSteering = 0.0f;
    // The throttle the car gets: the pedal or, on a desktop, the keys' vertical axis. Either starts the clock.
    float throttle = gasInput;
    // Without a car that accepts control, its inputs are left untouched and `throttle` stays at
    // the pedal's value, so the pedal can still start the clock.
    if (Valtro_CarControllerV3* car = carController.Get(); car && car->canControl) {
        TouchControlRules::ControlInputs in;
        in.gas = gasInput;
        in.brake = brakeInput;
        in.left = leftInput;
        in.right = rightInput;
        in.wheel = steeringWheelInput;
        in.gyro = gyroInput;
        in.handbrake = handbrakeInput;
        in.steerSensitivity = commanded ? 1.0f : tuning.SteerSensitivity();
        in.verticalAxis = engine::Input::GetAxis(settings.verticalInput);
        in.horizontalAxis = engine::Input::GetAxis(settings.horizontalInput);
        const TouchControlRules::CarInputs out = TouchControlRules::Combine(in);
        car->gasInput = out.gas;
        throttle = out.gas;
        car->brakeInput = out.brake;
        car->steerInput = out.steer;
        car->handbrakeInput = out.handbrake;
        // The part of the final steer that the wheel did not cause. If the car gets 0.8 and the
        // wheel alone accounts for 0.3, the remaining 0.5 turns the wheel's picture further by
        // half its maximum angle.
        otherSteering = out.steer - TouchControlRules::SteerCurve(steeringWheelInput, in.steerSensitivity);
    }
    if (steeringWheel) steeringWheel->ShowOtherSteering(otherSteering);

    if (throttle > 0.0f) {
        if (VehicleLevelLink* level = engine::Link<VehicleLevelLink>::Get()) level->StartClockAtFirstThrottle();
    }
    // Looks at the two on-screen pedals, not at `throttle`, so keys do not count here, while the
    // brake does. Once true it stays so until Start runs again.
    if (gasInput > 0.0f || brakeInput > 0.0f) levelStarted = true;
    SetControllerByLevel();
}

// Asks the rules for the layout of the current level and applies it. Steering and pedals are only
// ever hidden here, never shown again; the guide and arrows go both ways.
void Valtro_MobileButtons::SetControllerByLevel() {
    GameController* game = GameController::Instance();
    if (!game || !game->_player) return;
    const TouchControlRules::TutorialLayout layout = TouchControlRules::TutorialFor(game->_player->currentLevel, levelStarted);
    if (!layout.applies) return;
    if (layout.hideSteering) {
        Show(leftButton, false);
        Show(rightButton, false);
        Show(steeringWheel, false);
    }
    if (layout.hideBrake) Show(brakeButton, false);
    if (layout.hideGas) Show(gasButton, false);
    if (layout.hideDriveTypeSwitch) {
        if (VehicleLevelLink* level = engine::Link<VehicleLevelLink>::Get()) level->HideDriveTypeSwitch();
    }
    Show(Guide, layout.guideShown);
    // Each arrow is touched only in its own level: the accelerator's in level 1, the brake's in
    // level 2.
    if (game->_player->currentLevel == 1) Show(arrowAccel, layout.arrowAccelShown);
    if (game->_player->currentLevel == 2) Show(arrowBrake, layout.arrowBrakeShown);
}

void Valtro_MobileButtons::DescribeFields(engine::FieldList<Valtro_MobileButtons>& f) {
    using M = Valtro_MobileButtons;
    // Lists the references to other objects except carController, which OnEnable finds, and leaves
    // out the per-frame inputs.
    f.Field("gasButton", &M::gasButton)
        .Field("brakeButton", &M::brakeButton)
        .Field("leftButton", &M::leftButton)
        .Field("rightButton", &M::rightButton)
        .Field("handbrakeButton", &M::handbrakeButton)
        .Field("steeringWheel", &M::steeringWheel)
        .Field("gearButton", &M::gearButton)
        .Field("Guide", &M::Guide)
        .Field("arrowBrake", &M::arrowBrake)
        .Field("arrowAccel", &M::arrowAccel);
}

}  // namespace game
