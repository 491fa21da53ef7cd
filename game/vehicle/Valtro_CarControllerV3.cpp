// The vehicle controller: per-frame inputs and sounds, per-step drivetrain and assists, timed engine start and
// gear changes.
#include "game/vehicle/Valtro_CarControllerV3.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/CarSoundRules.h"
#include "game/vehicle/DrivetrainRules.h"
#include "game/vehicle/Valtro_CreateAudioSource.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "engine/core/Link.h"
#include "game/vehicle/VehicleLevelLink.h"
#include "game/vehicle/VehicleMath.h"
#include "game/vehicle/WheelRules.h"

namespace game {

using vmath::Clamp01;

// The three events are static, so one subscription hears every car in the game; the reference
// passed along tells a handler which car raised it.
engine::Event<Valtro_CarControllerV3&> Valtro_CarControllerV3::OnValtroPlayerSpawned;
engine::Event<Valtro_CarControllerV3&, int> Valtro_CarControllerV3::OnGearChangeStarted;
engine::Event<Valtro_CarControllerV3&> Valtro_CarControllerV3::OnDirectionChanged;

namespace {

// Takes the car by non-const reference because automaticGear() may fetch and cache the settings on
// its first call.
DrivetrainRules::PedalMode ModeOf(Valtro_CarControllerV3& car) {
    return {car.automaticGear(), car.semiAutomaticGear};
}

// Each wheel calls the engine sound every frame with the same values; only changes reach the sound device.
void SetVolume(engine::AudioSource& source, float volume) {
    // The comparison is exact, without a tolerance, so even a tiny step of a glide still goes
    // through.
    if (source.GetVolume() != volume) source.SetVolume(volume);
}
void SetPitch(engine::AudioSource& source, float pitch) {
    if (source.GetPitch() != pitch) source.SetPitch(pitch);
}

// The fields that name the four wheels, in the order of Parts::wheels.
constexpr const char* kWheelFields[4] = {"FLCollider", "FRCollider", "RLCollider", "RRCollider"};

// "the physics wheel of FLCollider ('FL')"; for a wheel no field names, "the physics wheel of 'Spare'".
std::string PhysicsWheelOf(const std::string& field, const Valtro_WheelCollider& wheel) {
    const std::string object = "'" + wheel.GetGameObject().name + "'";
    return "the physics wheel of " + (field.empty() ? object : field + " (" + object + ")");
}

}  // namespace

Valtro_CarControllerV3::Valtro_CarControllerV3() {
    RegisterRoutine("StartEngine", [this](float) { return StartEngineRoutine(); });
    // Routine arguments are floats, so the gear is rounded back to a whole number instead of cut
    // off: -1.0 gives -1, and 2.9999 would give 3, not 2.
    RegisterRoutine("ChangingGear", [this](float gear) { return ChangingGearRoutine(static_cast<int>(std::lround(gear))); });
}

Valtro_Settings& Valtro_CarControllerV3::ValtroSettings() {
    // Holding the shared pointer keeps one settings object for the car's whole life. The result is
    // dereferenced untested, so the settings must exist by the first call, made in Awake at the
    // latest.
    if (!ValtroSettingsInstance) ValtroSettingsInstance = Valtro_Settings::Instance();
    return *ValtroSettingsInstance;
}

bool Valtro_CarControllerV3::automaticGear() { return ValtroSettings().useAutomaticGear; }

// Worked out afresh on each call, so the answer follows whatever the pedals, direction, gear
// change and limiter hold at that moment. Engine calls it before FixedUpdate refreshes cutGas, so
// it works with the cut decided one step earlier.
float Valtro_CarControllerV3::_gasInput() {
    return DrivetrainRules::EffectiveGas(gasInput, brakeInput, direction, changingGear, cutGas, ModeOf(*this));
}

// Unlike the throttle, this does not take changingGear: a gear change under way has no say in the
// braking.
float Valtro_CarControllerV3::_brakeInput() {
    return DrivetrainRules::EffectiveBrake(gasInput, brakeInput, direction, cutGas, ModeOf(*this));
}

// Only the verdict is wanted here; the looked-up pointers are dropped, but the log line and the
// disabling still happen on failure.
bool Valtro_CarControllerV3::PartsPresent() {
    Parts parts;
    return ResolveParts(parts);
}

// Looks everything up without stopping at the first gap, so after a false return `parts` may hold
// null entries and must not be used. Update and FixedUpdate return at once in that case, which
// lets the methods they call use the pointers untested.
bool Valtro_CarControllerV3::ResolveParts(Parts& parts) {
    parts.body = rigid.Get();
    parts.com = COM.Get();
    bool whole = parts.body && parts.com;
    const engine::Ref<Valtro_WheelCollider>* named[4] = {&FLCollider, &FRCollider, &RLCollider, &RRCollider};
    for (size_t i = 0; i < 4; ++i) {
        parts.wheels[i] = named[i]->Get();
        parts.physicsWheels[i] = parts.wheels[i] ? parts.wheels[i]->wheelCollider() : nullptr;
        whole = whole && parts.physicsWheels[i];
    }
    // An extra rear wheel is required: an empty entry in the list fails the check, just like a
    // wheel without its physics wheel.
    for (const auto& extra : ExtraRearWheelsCollider) whole = whole && extra && extra->wheelCollider();
    // An empty reference passes here, since no field asks for these wheels; one that is present
    // must still have its physics wheel.
    for (const auto& other : otherWheels) whole = whole && (!other || other->wheelCollider());
    if (whole) return true;
    // The text is built only on failure, so an intact car pays for pointer tests alone on each
    // frame and step.
    engine::Log::Error("[Valtro_CarControllerV3] car '" + GetGameObject().name + "' lacks " + MissingParts() +
                       "; the car is disabled");
    SetEnabled(false);
    return false;
}

// Repeats the tests of ResolveParts one by one and has to stay in step with them; a part tested
// there but not here would disable the car with nothing named in the log.
std::string Valtro_CarControllerV3::MissingParts() {
    std::vector<std::string> missing;
    if (!rigid) missing.emplace_back("its rigid body");
    if (!COM) missing.emplace_back("COM");
    const engine::Ref<Valtro_WheelCollider>* named[4] = {&FLCollider, &FRCollider, &RLCollider, &RRCollider};
    for (size_t i = 0; i < 4; ++i) {
        // Two different gaps are told apart: an absent wheel is listed by its field name, a
        // present one without a physics wheel by field and object name.
        if (Valtro_WheelCollider* wheel = named[i]->Get()) {
            if (!wheel->wheelCollider()) missing.push_back(PhysicsWheelOf(kWheelFields[i], *wheel));
        } else {
            missing.emplace_back(kWheelFields[i]);
        }
    }
    for (size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i) {
        const std::string field = "ExtraRearWheelsCollider[" + std::to_string(i) + "]";
        if (Valtro_WheelCollider* wheel = ExtraRearWheelsCollider[i].Get()) {
            if (!wheel->wheelCollider()) missing.push_back(PhysicsWheelOf(field, *wheel));
        } else {
            missing.push_back(field);
        }
    }
    for (const auto& other : otherWheels) {
        if (other && !other->wheelCollider()) missing.push_back(PhysicsWheelOf("", *other));
    }
    std::string text;
    // The separator goes before every part but the first, so two gaps read "COM, FLCollider".
    for (const std::string& part : missing) text += (text.empty() ? "" : ", ") + part;
    return text;
}

void Valtro_CarControllerV3::Awake() {
    Valtro_Settings& settings = ValtroSettings();
    // The physics step belongs to engine::Time, not to the car, so this changes it for the whole
    // game.
    if (settings.overrideFixedTimeStep) engine::Time::SetFixedDeltaTime(settings.fixedTimeStep);

    rigid = GetGameObject().GetComponent<engine::Rigidbody>();
    // A missing body is tolerated at this point; the check at the end of Awake reports it along
    // with anything else that is absent.
    if (rigid) rigid->maxAngularVelocity = settings.maxAngularVelocity;

    // Both lists are rebuilt from nothing, so a wheel cannot appear twice if this runs again.
    allWheelColliders.clear();
    otherWheels.clear();
    for (Valtro_WheelCollider* wheel : GetGameObject().GetComponentsInChildren<Valtro_WheelCollider>(true)) {
        allWheelColliders.emplace_back(wheel);
        // A wheel counts as named if any of the four fields or the extra rear list refers to it;
        // the rest go to otherWheels, which ResolveParts checks under its looser rule.
        const bool named = FLCollider == wheel || FRCollider == wheel || RLCollider == wheel || RRCollider == wheel ||
                           std::find(ExtraRearWheelsCollider.begin(), ExtraRearWheelsCollider.end(), wheel) !=
                               ExtraRearWheelsCollider.end();
        if (!named) otherWheels.emplace_back(wheel);
    }
    // The car's own fields decide which model each wheel moves, replacing whatever the wheel held
    // before.
    if (FLCollider) FLCollider->wheelModel = FLWheel;
    if (FRCollider) FRCollider->wheelModel = FRWheel;
    if (RLCollider) RLCollider->wheelModel = RLWheel;
    if (RRCollider) RRCollider->wheelModel = RRWheel;
    for (size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i) {
        // Wheels and models pair up by index. With three extra wheels and two models, the third
        // wheel keeps the model it already has.
        if (ExtraRearWheelsCollider[i] && i < ExtraRearWheelsTransform.size()) {
            ExtraRearWheelsCollider[i]->wheelModel = ExtraRearWheelsTransform[i];
        }
    }

    // Engine overwrites steerAngle on every step with the limit for the current speed, so the full
    // lock is saved here first. Starting from the saved value keeps the reductions from piling up.
    orgSteerAngle = steerAngle;

    // Filled here so the tables exist before the first physics step; FixedUpdate refreshes them
    // again, so a change to maxspeed or totalGears takes effect while driving.
    DrivetrainRules::RefreshGearTables(maxspeed, totalGears, maxSpeedForGear, targetSpeedForGear);
    engine::GameObject& self = GetGameObject();
    engineSoundOn = Valtro_CreateAudioSource::NewAudioSource(5, 50, 0, self, "Engine On", engineClipOn, true, true, false);
    engineSoundIdle =
        Valtro_CreateAudioSource::NewAudioSource(5, 25, 0, self, "Engine Idle", engineClipIdle, true, true, false);
    // The reverse and brake clips come from the shared settings, whereas the two engine clips
    // belong to the car.
    reversingSound = Valtro_CreateAudioSource::NewAudioSource(1, 10, 0, self, "Reverse Sound", settings.reversingClip,
                                                              true, false, false);
    brakeSound =
        Valtro_CreateAudioSource::NewAudioSource(1, 10, 0, self, "Brake Sound", settings.brakeClip, true, true, false);
    // Only a request is noted here; OnEnable carries it out.
    startEngineWhenEnabled = settings.runEngineAtAwake;

    // The side-to-side bars have a floor: 400 becomes 1000, while 5000 stays. antiRollVertical
    // gets none, because 0 is how AntiRollBars is told to skip the front-to-rear pairs.
    antiRollFrontHorizontal = std::max(antiRollFrontHorizontal, 1000.0f);
    antiRollRearHorizontal = std::max(antiRollRearHorizontal, 1000.0f);

    (void)PartsPresent();
}

void Valtro_CarControllerV3::OnEnable() {
    if (startEngineWhenEnabled) {
        // Cleared before the start, so the request is used once and a later reactivation does not
        // start the engine by itself.
        startEngineWhenEnabled = false;
        StartEngine();
    }
    OnValtroPlayerSpawned.Raise(*this);
    currentGear = 0;
    changingGear = false;
    // The handler captures `this`, so it must not outlive the car's active time; OnDisable ends
    // it, and each activation makes a new one.
    soundPause = engine::Subscription(AudioController::CarSoundPaused,
                                      [this](bool paused) { paused ? PauseCarSound() : ResumeCarSound(); });
}

void Valtro_CarControllerV3::OnDisable() { soundPause.Reset(); }

void Valtro_CarControllerV3::Start() {
    // OnEnable has raised the same event already, so handlers hear of a new car twice and must
    // cope with the repeat.
    OnValtroPlayerSpawned.Raise(*this);
    // Without a game controller _player stays empty, and ApplyEngineSound then uses a level of 1.
    if (GameController* game = GameController::Instance()) _player = game->_player;
}

// The argument is a filler: the routine registered under this name ignores it.
void Valtro_CarControllerV3::StartEngine() { StartRoutine("StartEngine", 0.0f); }

// The second wait changes no state of the car; it only keeps the routine alive until the
// two-second mark. The engine already counts as running after the first.
engine::Routine Valtro_CarControllerV3::StartEngineRoutine() {
    engineRunning = false;
    co_await engine::WaitForSeconds(1.0);
    engineRunning = true;
    co_await engine::WaitForSeconds(1.0);
}

void Valtro_CarControllerV3::KillOrStartEngine() {
    // During the first second of a timed start engineRunning is still false, so a key press then
    // asks for a start again and does not cancel it.
    if (engineRunning) {
        engineRunning = false;
    } else {
        StartRoutine("StartEngine", 0.0f);
    }
}

void Valtro_CarControllerV3::ChangingGear(int gear) { StartRoutine("ChangingGear", static_cast<float>(gear)); }

engine::Routine Valtro_CarControllerV3::ChangingGearRoutine(int gear) {
    // A newer change supersedes one still under way, so the last one asked for (the gear button's click, say)
    // is the gear the car ends in, and changingGear stays set until that one ends.
    const int generation = ++gearChangeGeneration;
    // Set before the event and the wait, so handlers already find the car in mid-change, as do the
    // throttle and gearbox rules during the delay.
    changingGear = true;
    OnGearChangeStarted.Raise(*this, gear);
    co_await engine::WaitForSeconds(gearShiftingDelay);
    // With a delay of 0.35 s, a change to gear 2 at 0 s and one to gear 3 at 0.2 s: the first
    // wakes at 0.35 s, finds a newer generation and leaves without touching anything; the second
    // sets gear 3 at 0.55 s.
    if (generation != gearChangeGeneration) co_return;
    // Read after the wait, so the comparison below is with the way the car goes at the moment of
    // the switch.
    const int previousDirection = direction;
    // Reverse is held in `direction` alone. currentGear goes to 0, not -1, so it stays usable as
    // an index into the gear tables.
    if (gear == -1) {
        currentGear = 0;
        direction = -1;
    } else {
        currentGear = gear;
        direction = 1;
    }
    // Cleared before the event, so its handlers see a finished change. A shift from gear 1 to 2
    // keeps the direction and raises nothing.
    changingGear = false;
    if (direction != previousDirection) OnDirectionChanged.Raise(*this);
}

void Valtro_CarControllerV3::Update() {
    Parts parts;
    if (!ResolveParts(parts)) return;
    // A car without control is held by a full handbrake with both pedals released; permanentGas
    // has no effect either, since it is applied inside Inputs. The steering keeps its last value.
    if (!canControl) {
        gasInput = 0.0f;
        brakeInput = 0.0f;
        handbrakeInput = 1.0f;
    } else {
        Inputs();
    }
    BrakeSound(parts);
    AutoReset(parts);
}

// Reads devices only for the keyboard type. With other types the inputs stay as outside callers
// set them, for instance through Set_gasInput, apart from permanentGas.
void Valtro_CarControllerV3::Inputs() {
    Valtro_Settings& settings = ValtroSettings();
    if (settings.controllerType == Valtro_Settings::ControllerType::Keyboard) {
        const float vertical = engine::Input::GetAxis(settings.verticalInput);
        // The throttle keeps the axis's sign while the brake takes only the negative half: an axis
        // of 0.5 gives gas 0.5 and brake 0, and -0.6 gives gas -0.6 and brake 0.6.
        gasInput = vertical;
        brakeInput = Clamp01(-vertical);
        handbrakeInput = engine::Input::GetKey(settings.handbrakeKB) ? 1.0f : 0.0f;
        steerInput = engine::Input::GetAxis(settings.horizontalInput);

        // Sent on every frame with throttle, not just the first, and skipped when no level is
        // linked.
        if (gasInput > 0.0f) {
            if (VehicleLevelLink* level = engine::Link<VehicleLevelLink>::Get()) level->StartClockAtFirstThrottle();
        }
        if (engine::Input::GetKeyDown(settings.startEngineKB)) KillOrStartEngine();
        // Neutral lasts as long as the key is held; Clutch reads the flag on each step.
        if (engine::Input::GetKeyDown(settings.NGear)) NGear = true;
        if (engine::Input::GetKeyUp(settings.NGear)) NGear = false;

        if (!settings.useAutomaticGear) {
            // Gears count from 0, so with six gears the last up-shift is from 4 to 5. A change
            // under way blocks another up-shift.
            if (engine::Input::GetKeyDown(settings.shiftGearUp) && currentGear < totalGears - 1 && !changingGear) {
                // In reverse currentGear is also 0, so adding one would skip the first forward
                // gear; leaving reverse therefore asks for gear 0 explicitly.
                ChangingGear(direction == -1 ? 0 : currentGear + 1);
            }
            // From gear 0 this asks for -1, which is reverse. A change under way does not block
            // it, but currentGear moves only when a change ends, so two quick presses in gear 3
            // both ask for gear 2.
            if (engine::Input::GetKeyDown(settings.shiftGearDown) && currentGear >= 0) ChangingGear(currentGear - 1);
        }
    }
    // Comes last so it overrides what the keyboard gave, and it holds for every controller type.
    // The brake is left as it is.
    if (permanentGas) gasInput = 1.0f;
}

// The order matters: Engine computes the speed and RPM that Gearbox, Clutch and the limiter read
// in the same step, while Engine itself uses the clutch and idle values left by the step before.
void Valtro_CarControllerV3::FixedUpdate() {
    Parts parts;
    if (!ResolveParts(parts)) return;
    DrivetrainRules::RefreshGearTables(maxspeed, totalGears, maxSpeedForGear, targetSpeedForGear);
    Engine(parts);
    // Without control the gear, clutch and idle values stay frozen, yet the engine, anti-roll bars
    // and assists keep running.
    if (canControl) {
        Gearbox(parts);
        Clutch(parts);
    }
    AntiRollBars(parts);
    // The previous answer goes in with the new RPM, so the rule can depend on whether the throttle
    // is already cut.
    cutGas = DrivetrainRules::RevLimiter(cutGas, useRevLimiter, engineRPM, maxEngineRPM);
    if (tractionHelper) TractionHelper(parts);
    if (ESP) EspCheck(parts);
    // The body takes its centre of mass in the car's own coordinates, so the marker's world
    // position is converted. Doing it on each step lets a moved marker take effect.
    parts.body->SetCenterOfMass(GetTransform().InverseTransformPoint(parts.com->GetTransform().GetPosition()));
}

// Gives what `speed` cannot: a sign. Turning the velocity into the car's axes and taking z makes
// forward motion positive and rolling back negative, and leaves out sideways sliding.
float Valtro_CarControllerV3::LocalForwardVelocity(const engine::Rigidbody& body) const {
    return GetTransform().InverseTransformDirection(body.GetVelocity()).z;
}

void Valtro_CarControllerV3::Engine(const Parts& parts) {
    const engine::Rigidbody& body = *parts.body;
    const glm::vec3 velocity = body.GetVelocity();
    // Metres per second to km/h: 10 m/s gives 36. It is the length of the whole velocity, so
    // falling and sliding count and reversing is positive too.
    speed = glm::length(velocity) * 3.6f;
    steerAngle = DrivetrainRules::SteerLimit(orgSteerAngle, highspeedsteerAngle, highspeedsteerAngleAtspeed, speed);
    const float gas = _gasInput();
    // The car rests only if speed, steering, throttle and rotation are all below 0.01; creeping at
    // 0.02 m/s or a slight turn of the wheel is enough to keep it awake.
    sleepingRigid = glm::length(velocity) < 0.01f && std::fabs(steerInput) < 0.01f && std::fabs(gas) < 0.01f &&
                    glm::length(body.GetAngularVelocity()) < 0.01f;

    DrivetrainRules::EngineInput in;
    in.maxEngineRPM = maxEngineRPM;
    in.engineInertia = engineInertia;
    in.gas = gas;
    in.clutchInput = clutchInput;
    in.idleInput = idleInput;
    // Indexes 2 and 3 are the rear wheels, whose speed is set against the top speed of the current
    // gear.
    in.wheelRatio = DrivetrainRules::WheelRatio(parts.wheels[2]->wheelRPMToSpeed, parts.wheels[3]->wheelRPMToSpeed,
                                                direction, DrivetrainRules::Entry(maxSpeedForGear, currentGear));
    DrivetrainRules::StepEngine(in, engine::Time::FixedDeltaTime(), rawEngineRPM, engineRPM);

    // Uses the speed computed above and the permission of the step before, and must come before
    // Gearbox, which reads the result in the same step.
    canGoReverseNow = DrivetrainRules::ReversePermission(canGoReverseNow, ValtroSettings().autoReverse, _brakeInput(),
                                                         speed, LocalForwardVelocity(body));
}

void Valtro_CarControllerV3::Gearbox(const Parts& parts) {
    DrivetrainRules::GearboxInput in;
    in.mode = ModeOf(*this);
    // The raw brake pedal goes in here, not the swapped value of _brakeInput() that the reverse
    // permission uses.
    in.brakeInput = brakeInput;
    in.localForwardVelocity = LocalForwardVelocity(*parts.body);
    in.canGoReverseNow = canGoReverseNow;
    in.changingGear = changingGear;
    in.direction = direction;
    in.currentGear = currentGear;
    in.totalGears = totalGears;
    in.speedKmh = speed;
    // Passed as a pointer to the member, without copying the table; `in` lives only for this call.
    in.targetSpeedForGear = &targetSpeedForGear;
    in.frontLeftRpm = parts.physicsWheels[0]->GetRpm();
    // An empty answer means the gear stays. Since changingGear is among the inputs, the rule can
    // tell that a change is already under way.
    if (const std::optional<int> gear = DrivetrainRules::GearboxDecision(in)) ChangingGear(*gear);
    ReversingSound();
}

void Valtro_CarControllerV3::Clutch(const Parts& parts) {
    DrivetrainRules::ClutchInput in;
    in.engineRunning = engineRunning;
    in.engineRPM = engineRPM;
    in.minEngineRPM = minEngineRPM;
    in.currentGear = currentGear;
    in.changingGear = changingGear;
    in.clutchInertia = clutchInertia;
    // The mean of the two rear wheels, so 20 and 24 count as 22 when they turn at different speeds
    // in a corner.
    in.drivenWheelSpeed = (parts.wheels[2]->wheelRPMToSpeed + parts.wheels[3]->wheelRPMToSpeed) * 0.5f;
    // Entry 0 is taken whatever the current gear is.
    in.firstUpShiftSpeed = DrivetrainRules::Entry(targetSpeedForGear, 0);
    in.gas = _gasInput();
    in.cutGas = cutGas;
    in.handbrakeInput = handbrakeInput;
    in.neutral = NGear;
    // Based on the RPM Engine has just computed; Engine picks the value up on the next step.
    idleInput = DrivetrainRules::IdleInput(engineRunning, engineRPM, minEngineRPM);
    clutchInput = DrivetrainRules::StepClutch(clutchInput, in, engine::Time::FixedDeltaTime());
}

namespace {

struct AxleWheel {
    engine::WheelCollider* collider = nullptr;
    bool grounded = false;
    float travel = 1.0f;
};

// The contact point is in world space, so it is brought into the wheel's own space, where y is the
// height along its suspension. In the air there is no point, and 0 stands in.
AxleWheel MeasureTravel(engine::WheelCollider* wheel) {
    AxleWheel out;
    out.collider = wheel;
    engine::WheelHit hit;
    out.grounded = out.collider->GetGroundHit(hit);
    const float localY = out.grounded ? out.collider->GetTransform().InverseTransformPoint(hit.point).y : 0.0f;
    out.travel = WheelRules::SuspensionTravel(out.grounded, localY, out.collider->radius,
                                              out.collider->suspensionDistance);
    return out;
}

// Pushes `a` down and `b` up by the difference of their travel (each only while it touches the ground).
void AntiRollPair(engine::Rigidbody& body, const AxleWheel& a, const AxleWheel& b, float stiffness) {
    // Travels of 0.8 and 0.5 with a stiffness of 5000 give 1500: `a` is pushed down and `b` up by
    // that much. If `b` has the larger travel the sign flips and so do both pushes.
    const float force = (a.travel - b.travel) * stiffness;
    if (a.grounded) {
        const engine::Transform& t = a.collider->GetTransform();
        body.AddForceAtPosition(t.Up() * -force, t.GetPosition());
    }
    if (b.grounded) {
        const engine::Transform& t = b.collider->GetTransform();
        body.AddForceAtPosition(t.Up() * force, t.GetPosition());
    }
}

// A wheel in the air counts as not slipping, so it does not read a hit that was never filled.
float SidewaysSlip(engine::WheelCollider& wheel) {
    engine::WheelHit hit;
    return wheel.GetGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
}

}  // namespace

void Valtro_CarControllerV3::AntiRollBars(const Parts& parts) {
    // All four wheels are measured before any force is added, so every pair works from the same
    // state of the car.
    const AxleWheel fl = MeasureTravel(parts.physicsWheels[0]), fr = MeasureTravel(parts.physicsWheels[1]);
    const AxleWheel rl = MeasureTravel(parts.physicsWheels[2]), rr = MeasureTravel(parts.physicsWheels[3]);
    engine::Rigidbody& body = *parts.body;
    AntiRollPair(body, fl, fr, antiRollFrontHorizontal);
    AntiRollPair(body, rl, rr, antiRollRearHorizontal);
    if (antiRollVertical != 0.0f) {
        // These pairs join front and rear on each side, which resists pitching under braking and
        // throttle as the pairs above resist leaning.
        AntiRollPair(body, fl, rl, antiRollVertical);
        AntiRollPair(body, fr, rr, antiRollVertical);
    }
}

void Valtro_CarControllerV3::TractionHelper(const Parts& parts) {
    const engine::Transform& self = GetTransform();
    angle = WheelRules::SlideAngle(parts.body->GetVelocity(), self.Up(), self.Forward());
    angularVelo = parts.body->GetAngularVelocity().y;
    for (size_t front = 0; front < 2; ++front) {
        // Only the front wheels, indexes 0 and 1, get the adjusted stiffness, each from its own
        // steering angle; the wheel component holds the result.
        parts.wheels[front]->tractionHelpedSidewaysStiffness = WheelRules::HelpedSidewaysStiffness(
            angle, parts.physicsWheels[front]->steerAngle, tractionHelperStrength, angularVelo);
    }
}

// Only measures: it stores the slips and the two flags on the car and applies no force or brake
// itself.
void Valtro_CarControllerV3::EspCheck(const Parts& parts) {
    const auto& wheels = parts.physicsWheels;
    const WheelRules::EspState state = WheelRules::EspCheck(SidewaysSlip(*wheels[0]), SidewaysSlip(*wheels[1]),
                                                            SidewaysSlip(*wheels[2]), SidewaysSlip(*wheels[3]),
                                                            ESPThreshold);
    frontSlip = state.frontSlip;
    rearSlip = state.rearSlip;
    overSteering = state.overSteering;
    underSteering = state.underSteering;
}

void Valtro_CarControllerV3::ReversingSound() {
    engine::AudioSource* beeper = reversingSound.Get();
    if (!beeper) return;
    const float level = CarSoundRules::ReversingLevel(direction, speed);
    if (direction == -1) {
        // Played only if silent, since this runs on every physics step while the car is under
        // control.
        if (!beeper->IsPlaying()) beeper->Play();
    } else if (beeper->IsPlaying()) {
        beeper->Stop();
    }
    // One level sets both volume and pitch.
    SetVolume(*beeper, level);
    SetPitch(*beeper, level);
}

void Valtro_CarControllerV3::BrakeSound(const Parts& parts) {
    engine::AudioSource* squeal = brakeSound.Get();
    if (!squeal) return;
    const engine::WheelCollider* fl = parts.physicsWheels[0];
    const engine::WheelCollider* fr = parts.physicsWheels[1];
    // Judged by the front wheels alone: both brake torques, but the turning speed of the left one
    // only.
    SetVolume(*squeal, CarSoundRules::BrakeSquealVolume(direction, ValtroSettings().maxBrakeSoundVolume, fl->brakeTorque,
                                                        fr->brakeTorque, brakeTorque, fl->GetRpm()));
}

void Valtro_CarControllerV3::AutoReset(const Parts& parts) {
    engine::Transform& body = GetTransform();
    const glm::vec3 euler = body.GetEulerAngles();
    if (!DrivetrainRules::RollOverResetDue(resetTime, speed, parts.body->isKinematic, ValtroSettings().autoReset,
                                           euler.z, engine::Time::DeltaTime())) {
        return;
    }
    // Keeps the heading and clears pitch and roll, so the car faces the way it did before.
    body.SetRotation(engine::QuatFromEulerDegrees({0.0f, euler.y, 0.0f}));
    // Lifted by 3 units so that the righted body does not end up in the ground; it drops back onto
    // its wheels.
    body.SetPosition(body.GetPosition() + glm::vec3(0.0f, 3.0f, 0.0f));
}

void Valtro_CarControllerV3::ApplyEngineSound() {
    engine::AudioSource* on = engineSoundOn.Get();
    engine::AudioSource* idle = engineSoundIdle.Get();
    if (!on || !idle) return;
    // The rate is for one physics step, but each calling wheel moves the pitch once, so the number
    // of such wheels affects how fast it glides.
    const float x = CarSoundRules::PitchRate(engine::Time::FixedDeltaTime());
    // The pitch glides down while the engine is off; pulling it back toward the engine's, as a running engine
    // does, would undo the glide at short steps.
    const float pitch =
        engineRunning ? CarSoundRules::EnginePitch(minEngineSoundPitch, maxEngineSoundPitch, engineRPM) : 0.0f;
    // Moves a fraction x of the remaining way: at x = 0.1, a pitch of 1.0 heading for 1.5 becomes
    // 1.05.
    SetPitch(*on, vmath::Lerp(on->GetPitch(), pitch, x));
    SetPitch(*idle, vmath::Lerp(idle->GetPitch(), pitch, x));
    if (engineRunning) {
        // A stopped engine sound starts again; a paused one stays paused until ResumeCarSound (a full-screen ad).
        for (engine::AudioSource* source : {on, idle}) {
            if (!source->IsPlaying() && !source->GetAlSource().IsPaused()) source->Play();
        }
    } else if (on->GetPitch() <= 0.1f && idle->GetPitch() <= 0.1f) {
        // A glide by fractions nears 0 without reaching it, so 0.1 counts as silent. Both sounds
        // must be that low before either stops, and the volumes are then left alone.
        if (on->IsPlaying()) on->Stop();
        if (idle->IsPlaying()) idle->Stop();
        return;
    }
    // Without a profile there is no sound setting to scale by.
    const float level = _player ? _player->sound : 1.0f;
    // The "on" sound follows the effective throttle and the idle sound follows the RPM, both
    // scaled by the player's level.
    SetVolume(*on, CarSoundRules::EngineOnVolume(_gasInput(), minEngineSoundVolume, maxEngineSoundVolume, level));
    SetVolume(*idle, CarSoundRules::EngineIdleVolume(maxEngineSoundVolume, level, engineRPM, maxEngineRPM));
}

void Valtro_CarControllerV3::PauseCarSound() {
    for (engine::AudioSource* source : {engineSoundOn.Get(), engineSoundIdle.Get()}) {
        // Only the two engine sounds are paused; the brake and reverse sounds are not touched.
        if (source && source->IsPlaying()) source->Pause();
    }
}

void Valtro_CarControllerV3::ResumeCarSound() {
    for (engine::AudioSource* source : {engineSoundOn.Get(), engineSoundIdle.Get()}) {
        if (source && !source->IsPlaying()) source->Play();
    }
}

// While the engine runs this does not last: ApplyEngineSound starts a stopped source again on its
// next call, whereas it leaves a paused one alone.
void Valtro_CarControllerV3::StopCarSound() {
    for (engine::AudioSource* source : {engineSoundOn.Get(), engineSoundIdle.Get()}) {
        if (source && source->IsPlaying()) source->Stop();
    }
}

void Valtro_CarControllerV3::DescribeFields(engine::FieldList<Valtro_CarControllerV3>& f) {
    using C = Valtro_CarControllerV3;
    // The strings are separate from the C++ names, so renaming a member does not change the name
    // its data is found under. Running state such as speed, direction and currentGear is not
    // listed.
    f.Field("FLWheel", &C::FLWheel)
        .Field("FRWheel", &C::FRWheel)
        .Field("RLWheel", &C::RLWheel)
        .Field("RRWheel", &C::RRWheel)
        .Field("FLCollider", &C::FLCollider)
        .Field("FRCollider", &C::FRCollider)
        .Field("RLCollider", &C::RLCollider)
        .Field("RRCollider", &C::RRCollider)
        .Field("ExtraRearWheelsTransform", &C::ExtraRearWheelsTransform)
        .Field("ExtraRearWheelsCollider", &C::ExtraRearWheelsCollider)
        .Field("applyEngineTorqueToExtraRearWheelColliders", &C::applyEngineTorqueToExtraRearWheelColliders)
        .Field("COM", &C::COM)
        .Field("coliderBox", &C::coliderBox)
        .Field("canControl", &C::canControl)
        .Field("engineRunning", &C::engineRunning)
        .Field("semiAutomaticGear", &C::semiAutomaticGear)
        .Field("engineTorque", &C::engineTorque)
        .Field("brakeTorque", &C::brakeTorque)
        .Field("maxEngineRPM", &C::maxEngineRPM)
        .Field("minEngineRPM", &C::minEngineRPM)
        .Field("engineInertia", &C::engineInertia)
        .Field("useRevLimiter", &C::useRevLimiter)
        .Field("steerAngle", &C::steerAngle)
        .Field("highspeedsteerAngle", &C::highspeedsteerAngle)
        .Field("highspeedsteerAngleAtspeed", &C::highspeedsteerAngleAtspeed)
        .Field("antiRollFrontHorizontal", &C::antiRollFrontHorizontal)
        .Field("antiRollRearHorizontal", &C::antiRollRearHorizontal)
        .Field("antiRollVertical", &C::antiRollVertical)
        .Field("maxspeed", &C::maxspeed)
        .Field("totalGears", &C::totalGears)
        .Field("engineTorqueCurve", &C::engineTorqueCurve)
        .Field("targetSpeedForGear", &C::targetSpeedForGear)
        .Field("gearShiftingDelay", &C::gearShiftingDelay)
        .Field("clutchInertia", &C::clutchInertia)
        .Field("engineClipOn", &C::engineClipOn)
        .Field("engineClipIdle", &C::engineClipIdle)
        .Field("minEngineSoundPitch", &C::minEngineSoundPitch)
        .Field("maxEngineSoundPitch", &C::maxEngineSoundPitch)
        .Field("minEngineSoundVolume", &C::minEngineSoundVolume)
        .Field("maxEngineSoundVolume", &C::maxEngineSoundVolume)
        .Field("permanentGas", &C::permanentGas)
        .Field("ABS", &C::ABS)
        .Field("TCS", &C::TCS)
        .Field("ESP", &C::ESP)
        .Field("tractionHelper", &C::tractionHelper)
        .Field("ABSThreshold", &C::ABSThreshold)
        .Field("TCSStrength", &C::TCSStrength)
        .Field("ESPThreshold", &C::ESPThreshold)
        .Field("ESPStrength", &C::ESPStrength)
        .Field("tractionHelperStrength", &C::tractionHelperStrength);
}

}  // namespace game
