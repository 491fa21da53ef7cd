// The level interface's gear button: each click switches the car between drive and reverse, with the reverse
// light, the rear view and the button's own pictures following. The button also follows the car when it
// changes direction by itself (the automatic gearbox), so it always shows the way the car goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class Valtro_CarControllerV3;

class GearButton : public engine::Component {
public:
    GearButton();

    // Shown only while reverse is engaged (a rear-view frame); must be set.
    engine::Ref<engine::GameObject> RevertCam;

    // Before the first frame: ChangeGear becomes a click listener of the button on this object.
    void Start() override;
    // Enabled: follows the direction changes of the car it works on. Disabled: stops.
    void OnEnable() override;
    void OnDisable() override;
    // Drive to reverse or back. Child 0 of the button is the drive picture, child 2 the reverse picture.
    void ChangeGear();

    // 0 in drive, 2 with reverse engaged.
    [[nodiscard]] int GearDirection() const { return gearDirection; }

    static void DescribeFields(engine::FieldList<GearButton>& fields);

private:
    // The car: the first vehicle controller of the scene, found on first use.
    [[nodiscard]] Valtro_CarControllerV3* Car();
    void FollowCar(Valtro_CarControllerV3& car);
    // The pictures, the rear view and gearDirection for drive or reverse.
    void Show(bool reverse);
    void ShowChild(int index, bool shown);

    engine::Ref<Valtro_CarControllerV3> carController;
    int gearDirection = 0;
    engine::Subscription directionChanges;
};

}  // namespace game
