// The test-drive lot: places the profile's chosen car at the start, points the follow camera at it and sets the
// driving controls to the profile's steering mode, so anyone can feel a car before levels exist.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {
class ob;
}

namespace dev {

class DriveTestController : public engine::Component {
public:
    DriveTestController();
    engine::Ref<engine::GameObject> spawnPoint;  // where the car starts, facing its +Z
    engine::Ref<game::ob> orbitCamera;
    engine::Ref<engine::GameObject> steering;    // the wheel's container, shown in wheel mode
    engine::Ref<engine::GameObject> tapping;     // the left/right buttons' container, shown in button mode
    // The car when there is no profile (the scene opened without the start-up scene and no stored profile).
    int defaultCar = 1;

    // Before the first frame (after the bootstrap has loaded the profile): the car, the camera, the controls.
    // The lot is no level: the profile's level is set aside so the level tutorials stay off.
    void Start() override;
    // The back key (Escape, or Back on phones) goes home to the garage.
    void Update() override;
    // The profile's level comes back (nothing is saved in between).
    void OnDestroy() override;
    // Loads GarageScene; bound to the lot's Home button as "GoHome".
    void GoHome();

    [[nodiscard]] engine::GameObject* GetCar() const { return car.Get(); }

    static void DescribeFields(engine::FieldList<DriveTestController>& fields);

private:
    engine::Ref<engine::GameObject> car;
    int profileLevel = 0;  // 0: nothing set aside
};

}  // namespace dev
