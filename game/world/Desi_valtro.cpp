// The opening camera sweep and the view-blocking rule.
#include "game/world/Desi_valtro.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/world/PlayerTag.h"
#include "game/world/ob.h"

namespace game {

void Desi_valtro::Start() {
    if (GetScene().GetName() == "MainScene") RotateCam();
}

bool Desi_valtro::Bind() {
    // A disabled one too: a replay watched as the level opens holds the camera until it closes.
    ob* camera = GetScene().FindObjectOfType<ob>(/*includeInactive=*/true);
    if (!camera) {
        engine::Log::Error(GetGameObject().name + ": no orbit camera (ob) in the scene; the level cannot start");
        return false;
    }
    cam = camera;
    DistanceToCamMain = camera->distance;
    camera->target = &GetGameObject();
    CameraCol = camera->GetGameObject().GetComponent<engine::Collider>();
    return true;
}

void Desi_valtro::RotateCam() {
    if (!Bind()) return;
    // Reduced motion: the level starts as the sweep would have left it, the camera behind the car.
    if (AccessibilityPreferences::Current().reduceMotion) {
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        EndSweep();
        return;
    }
    GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    engine::Tweens::RotateLocal(GetTransform(), {0.0f, 0.0f, 0.0f}, kSweepSeconds, engine::RotateMode::Fast)
        .SetDelay(kSweepDelaySeconds)
        .OnComplete([this] { EndSweep(); });
}

void Desi_valtro::EndSweep() {
    if (ob* camera = cam.Get()) camera->started = true;
    if (WorldLevelLink* level = OpenLevel()) level->StartLevel();
}

void Desi_valtro::SetCamera() {
    if (!Bind()) return;
    cam->EndStartCam(&GetGameObject());
}

void Desi_valtro::FixedUpdate() {
    engine::Collider* cameraCollider = CameraCol.Get();
    ob* camera = cam.Get();
    if (!cameraCollider || !camera) return;
    const float step = engine::Time::FixedDeltaTime();
    const glm::vec3 pivot = GetTransform().GetPosition();
    const glm::vec3 toCamera = cameraCollider->GetTransform().GetPosition() - pivot;
    const float gap = glm::length(toCamera);
    if (gap <= 0.0f) return;
    const glm::vec3 direction = toCamera / gap;
    // The camera's collider is a trigger, so it never pushes the car or the walls: the rays look for triggers.
    const auto all = engine::Physics::RaycastAll(pivot, direction, DistanceToCamMain,
                                                 engine::Physics::DefaultRaycastLayers, true);
    if (all.size() == 1 && camera->distance < DistanceToCamMain) camera->distance += kPullSpeed * step;
    engine::RaycastHit first;
    if (engine::Physics::Raycast(pivot, direction, first, gap, engine::Physics::DefaultRaycastLayers, true) &&
        first.collider && !first.collider->GetGameObject().CompareTag("MainCamera")) {
        camera->distance -= kPullSpeed * step;
    }
}

}  // namespace game
