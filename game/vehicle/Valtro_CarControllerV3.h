// The vehicle controller on the root of every car: turns throttle, brake, steering and handbrake into engine
// speed, clutch, gears and a steering limit that the car's wheels apply; owns the car's sounds; rights a
// rolled-over car.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/vehicle/KeyframeCurve.h"

namespace engine {
class AudioSource;
class GameObject;
class Rigidbody;
class WheelCollider;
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
    // Raised when a gear change starts, with the gear it goes to (-1 reverse, 0 the first forward gear). The
    // level's orbit camera listens, to look at the front of a car that reverses.
    static engine::Event<Valtro_CarControllerV3&, int> OnGearChangeStarted;
    // Raised when a gear change ends with the car going the other way; `direction` already holds the new way.
    // The gear button and the car's lights listen, so what they show is the way the car goes.
    static engine::Event<Valtro_CarControllerV3&> OnDirectionChanged;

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
    // Whether every part the simulation needs is there: the body, COM, the four wheels, the extra rear wheels
    // and every wheel's physics wheel. If one is missing it logs one line naming what is missing and disables
    // the car. Checked at creation and at the start of each frame and step; a wheel that finds its own physics
    // wheel gone calls it too.
    [[nodiscard]] bool PartsPresent();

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
    // The parts a frame or a step works on, looked up once at its start.
    struct Parts {
        engine::Rigidbody* body = nullptr;
        engine::GameObject* com = nullptr;
        std::array<Valtro_WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
        std::array<engine::WheelCollider*, 4> physicsWheels{};
    };
    // Fills `parts`, or (as PartsPresent) logs what is missing, disables the car and returns false.
    [[nodiscard]] bool ResolveParts(Parts& parts);
    [[nodiscard]] std::string MissingParts();

    engine::Routine StartEngineRoutine();
    engine::Routine ChangingGearRoutine(int gear);
    void Inputs();
    void Engine(const Parts& parts);
    void Gearbox(const Parts& parts);
    void Clutch(const Parts& parts);
    void AntiRollBars(const Parts& parts);
    void TractionHelper(const Parts& parts);
    void EspCheck(const Parts& parts);
    void ReversingSound();
    void BrakeSound(const Parts& parts);
    void AutoReset(const Parts& parts);
    [[nodiscard]] float LocalForwardVelocity(const engine::Rigidbody& body) const;

    bool startEngineWhenEnabled = false;  // routines can only start once the component is enabled
    // Wheels under the car that no field names; their physics wheels are parts too.
    std::vector<engine::Ref<Valtro_WheelCollider>> otherWheels;
    engine::Subscription soundPause;  // AudioController::CarSoundPaused while enabled
    int gearChangeGeneration = 0;         // the newest gear change; older ones are superseded
};

}  // namespace game
