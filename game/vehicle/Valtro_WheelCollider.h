// One wheel of a car, next to the engine's physics wheel: sets up its friction, applies the controller's
// torque, steering and brakes every frame, places the visible wheel, and measures its speed every step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/WheelRules.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class Valtro_CarControllerV3;

class Valtro_WheelCollider : public engine::Component {
public:
    // --- Fields in declaration order. ---
    engine::Ref<engine::WheelCollider> _wheelCollider;  // the physics wheel on this object
    engine::Ref<Valtro_CarControllerV3> carController;  // on the nearest ancestor
    engine::Ref<engine::Rigidbody> rigid;               // the car's body
    engine::Ref<engine::GameObject> wheelModel;         // given by the controller at its creation
    float camber = 0.0f;                                // template, degrees
    float wheelRotation = 0.0f;
    float wheelRPMToSpeed = 0.0f;
    float tractionHelpedSidewaysStiffness = 1.0f;
    float orgSidewaysStiffness = 1.0f;
    engine::WheelFrictionCurve sidewaysFrictionCurve;

    // The physics wheel on the same object (found on first use).
    [[nodiscard]] engine::WheelCollider* wheelCollider();

    void ApplyMotorTorque(float torque);
    void ApplySteering();
    void ApplyBrakeTorque(float brake);
    // The curve with its four shape values replaced and its stiffness kept.
    [[nodiscard]] static engine::WheelFrictionCurve SetFrictionCurves(engine::WheelFrictionCurve curve,
                                                                      float extremumSlip, float extremumValue,
                                                                      float asymptoteSlip, float asymptoteValue);
    // No drive above the car's top speed or with its engine off.
    [[nodiscard]] bool OverTorque();
    void WheelAlign();
    void WheelCamber();
    void Frictions();
    // Which of the car's wheels this is.
    [[nodiscard]] WheelPlace Place() const;

    // Creation: finds the car, sets the physics wheel's mass, damping and friction curves.
    void Awake() override;
    // Every frame while the car's controller is enabled: model, camber, torque, steering, brakes.
    void Update() override;
    // Every physics step while the car's controller is enabled: wheel speed and sideways grip.
    void FixedUpdate() override;

    static void DescribeFields(engine::FieldList<Valtro_WheelCollider>& fields);

private:
    // The car's controller is enabled and this wheel has its physics wheel.
    [[nodiscard]] bool Working();
    [[nodiscard]] float ForwardSlip();
    void Brakes(WheelPlace place);
};

}  // namespace game
