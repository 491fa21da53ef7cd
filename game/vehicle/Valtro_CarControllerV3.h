// The vehicle controller on the root of every car: turns throttle, brake, steering and handbrake into engine
// speed, clutch, gears and a steering limit that the car's wheels apply; owns the car's sounds; rights a
// rolled-over car.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/vehicle/KeyframeCurve.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class Valtro_Settings;
class Valtro_WheelCollider;
struct PlayerModel;

class Valtro_CarControllerV3 : public engine::Component {
public:
    Valtro_CarControllerV3();

    // Raised with the car when it finishes starting up (before its first frame) and each time it becomes
    // active. Handlers run on the main thread and may subscribe or unsubscribe.
    static engine::Event<Valtro_CarControllerV3&> OnValtroPlayerSpawned;

    // --- Fields in declaration order ("template" values come from the car's prefab). ---
    std::shared_ptr<Valtro_Settings> ValtroSettingsInstance;
    engine::Ref<engine::Rigidbody> rigid;
    bool sleepingRigid = false;
    engine::Ref<engine::GameObject> FLWheel, FRWheel, RLWheel, RRWheel;  // template: visible wheel models
    std::vector<engine::Ref<Valtro_WheelCollider>> allWheelColliders;
    engine::Ref<Valtro_WheelCollider> FLCollider, FRCollider, RLCollider, RRCollider;  // template
    std::vector<engine::Ref<engine::GameObject>> ExtraRearWheelsTransform;             // template
    std::vector<engine::Ref<Valtro_WheelCollider>> ExtraRearWheelsCollider;            // template
    bool applyEngineTorqueToExtraRearWheelColliders = true;
    engine::Ref<engine::GameObject> COM;         // template: centre-of-mass marker
    engine::Ref<engine::GameObject> coliderBox;  // template: the body's collider object
    bool canControl = true;
    bool engineRunning = false;
    bool semiAutomaticGear = false;
    bool canGoReverseNow = false;
    float engineTorque = 2000.0f;
    float brakeTorque = 2000.0f;
    float maxEngineRPM = 7000.0f;
    float minEngineRPM = 1000.0f;
    float engineInertia = 1.0f;
    bool useRevLimiter = true;
    float steerAngle = 40.0f;
    float highspeedsteerAngle = 15.0f;
    float highspeedsteerAngleAtspeed = 100.0f;
    float antiRollFrontHorizontal = 5000.0f;
    float antiRollRearHorizontal = 5000.0f;
    float antiRollVertical = 0.0f;
    int currentGear = 0;
    int direction = 1;
    bool changingGear = false;
    bool NGear = false;
    float speed = 0.0f;
    float maxspeed = 220.0f;
    float resetTime = 0.0f;
    float orgSteerAngle = 0.0f;
    int totalGears = 6;
    std::vector<KeyframeCurve> engineTorqueCurve;  // template: one per gear, over the wheel speed
    std::vector<float> targetSpeedForGear;         // template: up-shift speeds
    std::vector<float> maxSpeedForGear;
    float gearShiftingDelay = 0.35f;
    float clutchInertia = 0.25f;
    engine::Ref<engine::AudioSource> engineSoundOn, engineSoundIdle;
    std::shared_ptr<engine::AudioClip> engineClipOn, engineClipIdle;  // template
    engine::Ref<engine::AudioSource> reversingSound, brakeSound;
    float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
    float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f;
    float gasInput = 0.0f, brakeInput = 0.0f, steerInput = 0.0f, handbrakeInput = 0.0f;
    float clutchInput = 0.0f;
    bool cutGas = false;
    bool permanentGas = false;
    float idleInput = 0.0f;
    float engineRPM = 0.0f;
    float rawEngineRPM = 0.0f;
    float angle = 0.0f, angularVelo = 0.0f;
    bool ABS = true, TCS = true, ESP = true, tractionHelper = true;
    float ABSThreshold = 0.35f;
    float TCSStrength = 1.0f;
    float ESPThreshold = 0.25f;
    float ESPStrength = 0.25f;
    float tractionHelperStrength = 0.1f;
    bool overSteering = false, underSteering = false;
    float frontSlip = 0.0f, rearSlip = 0.0f;
    std::shared_ptr<PlayerModel> _player;  // GameController's, taken when the car starts

    // The shared settings, cached on first use.
    [[nodiscard]] Valtro_Settings& ValtroSettings();
    [[nodiscard]] bool automaticGear();

    // The throttle and brake the drivetrain uses (swapped in reverse with the automatic gearbox).
    [[nodiscard]] float _gasInput();
    [[nodiscard]] float _brakeInput();
    void Set_gasInput(float value) { gasInput = value; }
    void Set_brakeInput(float value) { brakeInput = value; }

    // --- Operations ---
    // Timed start: off, 1 s later on, 1 more second, end. Also started by name "StartEngine".
    void StartEngine();
    // Keyboard toggle: stops a running engine, else starts the timed start.
    void KillOrStartEngine();
    // Starts the timed gear change by name ("ChangingGear", gear); -1 is reverse, 0 the first forward gear.
    void ChangingGear(int gear);
    void PauseCarSound();
    void ResumeCarSound();
    void StopCarSound();
    // Called by each wheel when it applies motor torque: engine volume and pitch.
    void ApplyEngineSound();

    // --- Moments ---
    // Creation: physics step, body, wheels and their models, gear tables, sounds, anti-roll minimums.
    void Awake() override;
    // Each activation: announces the car, resets to first gear forward and follows the sound player's pause
    // around full-screen ads.
    void OnEnable() override;
    void OnDisable() override;
    // Before the first frame: announces the car and takes the profile.
    void Start() override;
    // Every frame: inputs, brake squeal, auto-reset after a roll-over.
    void Update() override;
    // Every physics step: gear tables, engine, gearbox and clutch, anti-roll, rev limiter, assists, centre of mass.
    void FixedUpdate() override;

    static void DescribeFields(engine::FieldList<Valtro_CarControllerV3>& fields);

private:
    engine::Routine StartEngineRoutine();
    engine::Routine ChangingGearRoutine(int gear);
    void Inputs();
    void Engine();
    void Gearbox();
    void Clutch();
    void AntiRollBars();
    void TractionHelper();
    void EspCheck();
    void ReversingSound();
    void BrakeSound();
    void AutoReset();
    [[nodiscard]] float LocalForwardVelocity() const;
    [[nodiscard]] bool TemplateComplete() const;

    bool startEngineWhenEnabled = false;  // routines can only start once the component is enabled
    engine::Subscription soundPause;      // AudioController::CarSoundPaused while enabled
    int gearChangeGeneration = 0;         // the newest gear change; older ones are superseded
};

}  // namespace game
