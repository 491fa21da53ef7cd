// A car wheel: friction set-up, torque with traction control, steering, brakes with ABS and ESP, the model's
// placement and camber.
#include "game/vehicle/Valtro_WheelCollider.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/DrivetrainRules.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/VehicleMath.h"

namespace game {

// Drives one car wheel through the physics wheel on the same object. FixedUpdate measures the
// wheel's speed and refreshes its sideways grip; Update places the model, then carries torque,
// steering and brakes from the controller's state through WheelRules into the physics wheel. Both
// begin with Working(), which the helpers rely on because they dereference the controller and the
// physics wheel unchecked. The speed stored in the physics step is what ApplyMotorTorque later
// uses to read the gear's curve. wheelCollider() caches the component it finds and searches again
// when the cached reference is empty.
engine::WheelCollider* Valtro_WheelCollider::wheelCollider() {
    if (engine::WheelCollider* found = _wheelCollider.Get()) return found;
    _wheelCollider = GetGameObject().GetComponent<engine::WheelCollider>();
    return _wheelCollider.Get();
}

// Works on its own copy of the curve, so the caller must assign the result back for it to take
// effect.
engine::WheelFrictionCurve Valtro_WheelCollider::SetFrictionCurves(engine::WheelFrictionCurve curve,
                                                                   float extremumSlip, float extremumValue,
                                                                   float asymptoteSlip, float asymptoteValue) {
    curve.extremumSlip = extremumSlip;
    curve.extremumValue = extremumValue;
    curve.asymptoteSlip = asymptoteSlip;
    curve.asymptoteValue = asymptoteValue;
    return curve;
}

void Valtro_WheelCollider::Awake() {
    carController = GetGameObject().GetComponentInParent<Valtro_CarControllerV3>();
    if (carController) rigid = carController->GetGameObject().GetComponent<engine::Rigidbody>();
    engine::WheelCollider* wheel = wheelCollider();
    if (!carController) {
        engine::Log::Error("[Valtro_WheelCollider] '" + GetGameObject().name + "' needs a car controller above it");
        // Update and FixedUpdate need the controller for every value they apply, so the wheel
        // stops here instead of running without one.
        SetEnabled(false);
        return;
    }
    if (!wheel) return;  // the car checks its whole template and reports the missing physics wheel
    sidewaysFrictionCurve = SetFrictionCurves(wheel->sidewaysFriction, 0.25f, 1.0f, 0.5f, 0.75f);
    // Kept as the fixed base for Frictions(), which overwrites the curve's own stiffness in each
    // step.
    orgSidewaysStiffness = sidewaysFrictionCurve.stiffness;
    // A fifteenth of the body's mass: a 1500 kg car gets 100 kg wheels.
    if (rigid) wheel->mass = rigid->mass / 15.0f;
    wheel->wheelDampingRate = 0.5f;
    wheel->sidewaysFriction = sidewaysFrictionCurve;
    wheel->forwardFriction = SetFrictionCurves(wheel->forwardFriction, 0.2f, 1.0f, 0.8f, 0.75f);
    wheel->forceAppPointDistance = vmath::Clamp(wheel->forceAppPointDistance, 0.1f, 1.0f);
}

// A disabled car is turned away before the physics wheel is looked up, so PartsPresent() is called
// only for an enabled car whose wheel has lost its collider.
bool Valtro_WheelCollider::Working() {
    Valtro_CarControllerV3* car = carController.Get();
    if (!car || !car->IsEnabled()) return false;
    if (wheelCollider()) return true;
    // A physics wheel destroyed after creation is a lost part of the car, which reports it and stops.
    (void)car->PartsPresent();
    return false;
}

// The four named slots are compared before the extra list, so a wheel found in both counts as the
// named one. Unassigned is neither front nor rear: such a wheel still gets motor torque, but no
// steering and no new brake torque.
WheelPlace Valtro_WheelCollider::Place() const {
    const Valtro_CarControllerV3* car = carController.Get();
    if (!car) return WheelPlace::Unassigned;
    if (car->FLCollider == this) return WheelPlace::FrontLeft;
    if (car->FRCollider == this) return WheelPlace::FrontRight;
    if (car->RLCollider == this) return WheelPlace::RearLeft;
    if (car->RRCollider == this) return WheelPlace::RearRight;
    for (const auto& extra : car->ExtraRearWheelsCollider) {
        if (extra == this) return WheelPlace::ExtraRear;
    }
    return WheelPlace::Unassigned;
}

void Valtro_WheelCollider::Update() {
    if (!Working()) return;
    Valtro_CarControllerV3& car = *carController;
    // While the car counts as asleep only the model and camber are skipped; torque, steering and
    // brakes are still written, so input keeps reaching the physics wheel.
    if (!car.sleepingRigid) {
        WheelAlign();
        // WheelAlign() may have just disabled this component, which does not by itself end the
        // current call.
        if (!IsEnabled()) return;  // a wheel without its model stops here
        WheelCamber();
    }
    const WheelPlace place = Place();
    // Each call assigns motorTorque rather than adding to it, so for a driven extra rear wheel the
    // second call wins: with engineTorque 2000 it asks for 2000, not 3000.
    ApplyMotorTorque(car.engineTorque * 0.5f);
    if (place == WheelPlace::ExtraRear && car.applyEngineTorqueToExtraRearWheelColliders) {
        ApplyMotorTorque(car.engineTorque);
    }
    if (WheelRules::IsFront(place)) ApplySteering();
    Brakes(place);
}

void Valtro_WheelCollider::Brakes(WheelPlace place) {
    Valtro_CarControllerV3& car = *carController;
    WheelRules::BrakeInput in;
    in.brakeTorque = car.brakeTorque;
    in.handbrakeInput = car.handbrakeInput;
    in.brake = car._brakeInput();
    in.esp = car.ESP;
    in.underSteering = car.underSteering;
    in.overSteering = car.overSteering;
    in.espStrength = car.ESPStrength;
    in.frontSlip = car.frontSlip;
    in.rearSlip = car.rearSlip;
    // An empty result leaves the physics wheel's last brakeTorque in force; writing zero instead
    // would release a wheel that is meant to hold.
    if (const std::optional<float> brake = WheelRules::BrakeFor(place, in)) ApplyBrakeTorque(*brake);
}

// A wheel without ground contact reports zero slip, so traction control takes nothing off and ABS
// with a positive threshold does not release the brake.
float Valtro_WheelCollider::ForwardSlip() {
    engine::WheelHit hit;
    return wheelCollider()->GetGroundHit(hit) ? hit.forwardSlip : 0.0f;
}

bool Valtro_WheelCollider::OverTorque() {
    const Valtro_CarControllerV3& car = *carController;
    return WheelRules::OverTorque(car.speed, car.maxspeed, car.engineRunning);
}

void Valtro_WheelCollider::ApplyMotorTorque(float torque) {
    Valtro_CarControllerV3& car = *carController;
    engine::WheelCollider& wheel = *wheelCollider();
    // Runs before clutch, throttle and curve are multiplied in, so the reduction is worked out
    // from the requested torque and then scaled along with it.
    torque = WheelRules::TractionControl(torque, car.TCS, wheel.GetRpm(), ForwardSlip(), car.TCSStrength, car.engineTorque);
    WheelRules::MotorInput in;
    in.clutchInput = car.clutchInput;
    in.gas = car._gasInput();
    // A negative gear is raised to 0 before the cast, since it would otherwise become a huge
    // index. The speed is multiplied by direction below so that reversing reads the curve at a
    // positive speed: -20 with direction -1 looks up 20.
    const size_t gear = static_cast<size_t>(std::max(car.currentGear, 0));
    // A template without a curve for this gear gives no drive rather than reading past the list.
    in.curveValue = gear < car.engineTorqueCurve.size()
                        ? car.engineTorqueCurve[gear].Evaluate(wheelRPMToSpeed * static_cast<float>(car.direction))
                        : 0.0f;
    in.direction = car.direction;
    in.overTorque = OverTorque();
    wheel.motorTorque = WheelRules::MotorTorque(torque, in);
    car.ApplyEngineSound();
}

void Valtro_WheelCollider::ApplySteering() {
    const Valtro_CarControllerV3& car = *carController;
    wheelCollider()->steerAngle = WheelRules::SteerAngle(car.steerAngle, car.steerInput);
}

void Valtro_WheelCollider::ApplyBrakeTorque(float brake) {
    const Valtro_CarControllerV3& car = *carController;
    wheelCollider()->brakeTorque = WheelRules::AntiLock(brake, car.ABS, car.handbrakeInput, ForwardSlip(), car.ABSThreshold);
}

void Valtro_WheelCollider::FixedUpdate() {
    if (!Working()) return;
    engine::WheelCollider& wheel = *wheelCollider();
    wheelRPMToSpeed = WheelRules::WheelRPMToSpeed(wheel.GetRpm(), wheel.radius,
                                                  carController->GetTransform().GetLossyScale().y);
    Frictions();
}

void Valtro_WheelCollider::Frictions() {
    // Starts from the stored base, so the factor does not compound: 0.8 on a base of 1.5 gives 1.2
    // however many steps pass.
    sidewaysFrictionCurve.stiffness = orgSidewaysStiffness * tractionHelpedSidewaysStiffness;
    wheelCollider()->sidewaysFriction = sidewaysFrictionCurve;
}

void Valtro_WheelCollider::WheelAlign() {
    engine::GameObject* model = wheelModel.Get();
    if (!model) {
        engine::Log::Error(GetGameObject().name + " wheel of the " + carController->GetGameObject().name +
                           " is missing wheel model. This wheel is disabled");
        SetEnabled(false);
        return;
    }
    engine::WheelCollider& wheel = *wheelCollider();
    const engine::Transform& self = GetTransform();
    const float scale = self.GetLocalScale().y;
    const glm::vec3 centre = self.TransformPoint(wheel.center);
    const glm::vec3 up = self.Up();
    // The furthest a contact can lie below the centre: suspension 0.2 plus radius 0.35 at scale 1
    // reaches 0.55.
    const float reach = (wheel.suspensionDistance + wheel.radius) * scale;

    // The physics wheel casts this very ray (from the centre, down the wheel, suspension plus radius long) in
    // every step and keeps its hit; reading it saves a second cast per wheel and frame.
    const engine::Transform& carRoot = carController->GetTransform();
    engine::WheelHit hit;
    // Triggers and the car's own colliders do not hold the wheel up. The collider is tested for
    // null before it is used, so the order matters, and the extra 0.001 keeps a contact at full
    // extension from being lost to rounding.
    const bool grounded = wheel.GetGroundHit(hit) && hit.collider && !hit.collider->isTrigger &&
                          !hit.collider->GetTransform().IsChildOf(carRoot) &&
                          glm::dot(hit.point - centre, -up) <= reach + 1e-3f;
    const glm::vec3 contact = hit.point;
    engine::Transform& modelTransform = model->GetTransform();
    // On the ground the hub sits one scaled radius above the contact; in the air it hangs a full
    // suspension length below the centre.
    modelTransform.SetPosition(grounded ? contact + up * wheel.radius * scale
                                        : centre - up * wheel.suspensionDistance * scale);
    // One turn per minute is 360 / 60 = 6 degrees per second, so 100 rpm over a 0.02 s frame adds
    // 12 degrees.
    wheelRotation += wheel.GetRpm() * 6.0f * engine::Time::DeltaTime();
    // WheelCamber() runs after this method, so the roll shown by the model is the one set on an
    // earlier frame.
    const float roll = self.GetLocalEulerAngles().z;
    modelTransform.SetRotation(self.GetRotation() *
                               engine::QuatFromEulerDegrees({wheelRotation, wheel.steerAngle, roll}));
}

void Valtro_WheelCollider::WheelCamber() {
    engine::Transform& self = GetTransform();
    const glm::vec3 euler = self.GetLocalEulerAngles();
    // The side is measured in the car's own space, so it does not change with the car's heading.
    const float side = carController->GetTransform().InverseTransformPoint(self.GetPosition()).x;
    self.SetLocalEulerAngles({euler.x, euler.y, WheelRules::CamberAngle(side, camber)});
}

void Valtro_WheelCollider::DescribeFields(engine::FieldList<Valtro_WheelCollider>& f) {
    f.Field("camber", &Valtro_WheelCollider::camber);
}

}  // namespace game
