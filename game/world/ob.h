// The level's orbit camera: keeps the main camera on a sphere around a target at a distance, pitch and yaw
// relative to the target's yaw; eases back behind (or, reversing, in front of) the target while driving. With
// reduced motion it stays behind when reversing too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Scene;
}

namespace game {

class ob : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool started = false;       // the level runs: the yaw eases back
    bool autoRotateOn = false;  // circle the target
    bool revert = false;        // ease to the front (revertY) instead of the back (rotY); set by gear changes
    float autoRotateSpeed = 1.0f;
    float rotateSpeed = 5.0f;
    float distance = 1.5f;
    float yMinLimit = -20.0f, yMaxLimit = 80.0f;
    float rotationYAxis = 0.0f;  // yaw relative to the target's own yaw
    float rotationXAxis = 0.0f;  // pitch

    // A high circling view of `newTarget`.
    void StartCam(engine::GameObject* newTarget);
    // The camera settle: stops circling, then eases pitch to 25 and yaw behind the target over 2 s; the level
    // runs (`started`) once the yaw is there.
    void EndStartCam(engine::GameObject* newTarget);
    // The pitch rule: folds angles beyond +-90 once, then clamps to the limits.
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);

    // The orbit camera on the scene's main camera (the first active object tagged "MainCamera"), or null.
    [[nodiscard]] static ob* OfMainCamera(const engine::Scene& scene);

    // Enabled: follows the gear changes of the car in its scene (revert for reverse). Disabled: stops.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame: the yaw circles or eases back toward the goal.
    void Update() override;
    // After every frame's updates: the camera is placed rigidly on the target (nothing without a target).
    void LateUpdate() override;

    static void DescribeFields(engine::FieldList<ob>& fields);

private:
    float rotY = 0.0f;
    float revertY = 180.0f;
    float autoRotateValue = 1.0f;
    engine::Subscription gearChanges;
};

}  // namespace game
