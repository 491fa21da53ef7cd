// The orbit camera's yaw easing and rigid placement.
#include "game/world/ob.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/VehicleMath.h"

namespace game {

// Places a camera at a fixed distance from a target, using a pitch and a yaw measured from the
// target's heading. StartCam sets up a turning view from almost overhead, and EndStartCam hands
// over to the chase view by easing both angles. Once that settles, Update swings the yaw between
// rear and front as the gear changes, if the settings allow it. LateUpdate turns the angles into a
// position after they have been updated.
void ob::StartCam(engine::GameObject* newTarget) {
    target = newTarget;
    autoRotateOn = true;
    yMinLimit = 80.0f;
    yMaxLimit = 90.0f;
    autoRotateSpeed = 0.5f;
}

void ob::EndStartCam(engine::GameObject* newTarget) {
    target = newTarget;
    autoRotateOn = false;
    autoRotateSpeed = 2.0f;
    // The range must include the pitch of 25 eased to below, or the clamp in LateUpdate would hold
    // the camera short of it.
    yMinLimit = 25.0f;
    yMaxLimit = 80.0f;
    constexpr float kSettleSeconds = 2.0f;
    auto ease = [this](float& angle, float to) {
        return engine::Tweens::Float(
            *this, [&angle] { return angle; }, [&angle](float value) { angle = value; }, to, kSettleSeconds);
    };
    ease(rotationXAxis, 25.0f);
    // Until the yaw tween completes, started stays as it was; once it is set, Update may take over
    // the yaw.
    ease(rotationYAxis, rotY).OnComplete([this] { started = true; });
}

ob* ob::OfMainCamera(const engine::Scene& scene) {
    engine::GameObject* camera = scene.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<ob>() : nullptr;
}

void ob::OnEnable() {
    gearChanges = engine::Subscription(Valtro_CarControllerV3::OnGearChangeStarted,
                                       [this](Valtro_CarControllerV3& car, int gear) {
                                           // The event is shared by all cars, so only those in the
                                           // camera's own scene count; gear -1 means reverse.
                                           if (&car.GetScene() == &GetScene()) revert = gear == -1;
                                       });
}

void ob::OnDisable() { gearChanges.Reset(); }

float ob::ClampAngle(float angle, float min, float max) {
    if (angle < -90.0f) angle += 90.0f;
    if (angle > 90.0f) angle -= 90.0f;
    return vmath::Clamp(angle, min, max);
}

void ob::Update() {
    const float seconds = engine::Time::DeltaTime();
    if (autoRotateOn) {
        // Degrees per second: the 0.5 set by StartCam gives 10 times autoRotateValue. The
        // remainder keeps the yaw within one turn.
        rotationYAxis = std::fmod(rotationYAxis + autoRotateSpeed * 20.0f * autoRotateValue * seconds, 360.0f);
    } else if (started && Valtro_Settings::Instance()->autoReverse) {
        // Reduced motion: no swing to the front when reversing, the camera holds behind.
        const bool front = revert && !AccessibilityPreferences::Current().reduceMotion;
        const float goal = front ? revertY : rotY;
        // Closes a share of the remaining gap each frame: with a share of 0.1, a gap of 180
        // degrees shrinks to 162. Clamping the share to 1 stops a long frame from overshooting.
        rotationYAxis += (goal - rotationYAxis) * vmath::Clamp01(seconds * rotateSpeed);
    }
}

void ob::LateUpdate() {
    engine::GameObject* followed = target.Get();
    if (!followed) return;
    rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    const engine::Transform& anchor = followed->GetTransform();
    // Adding the target's yaw makes the camera turn with the car, while the car's own pitch and
    // roll are left out.
    const glm::quat rotation =
        engine::QuatFromEulerDegrees({rotationXAxis, rotationYAxis + anchor.GetEulerAngles().y, 0.0f});
    // Steps back along the camera's own forward axis, so the target stays in the centre of the
    // view at any angle.
    const glm::vec3 position = anchor.GetPosition() + rotation * glm::vec3(0.0f, 0.0f, -distance);
    GetTransform().SetPositionAndRotation(position, rotation);
}

void ob::DescribeFields(engine::FieldList<ob>& f) {
    f.Field("target", &ob::target)
        .Field("started", &ob::started)
        .Field("autoRotateOn", &ob::autoRotateOn)
        .Field("revert", &ob::revert)
        .Field("autoRotateSpeed", &ob::autoRotateSpeed)
        .Field("rotateSpeed", &ob::rotateSpeed)
        .Field("distance", &ob::distance)
        .Field("yMinLimit", &ob::yMinLimit)
        .Field("yMaxLimit", &ob::yMaxLimit)
        .Field("rotationYAxis", &ob::rotationYAxis)
        .Field("rotationXAxis", &ob::rotationXAxis);
}

}  // namespace game
