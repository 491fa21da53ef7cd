// The gear button's click.
#include "game/world/GearButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/LightCarController.h"

namespace game {

GearButton::GearButton() { RegisterInvokable("ChangeGear", [this] { ChangeGear(); }); }

void GearButton::Start() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { ChangeGear(); });
    }
}

void GearButton::ShowChild(int index, bool shown) {
    engine::Transform& self = GetTransform();
    if (index < self.GetChildCount()) self.GetChild(index)->GetGameObject().SetActive(shown);
}

void GearButton::ChangeGear() {
    if (!carController) carController = GetScene().FindObjectOfType<Valtro_CarControllerV3>();
    Valtro_CarControllerV3* car = carController.Get();
    if (!car) {
        // A scene error: the level always has its car. Nothing to switch.
        engine::Log::Error("[GearButton] no car in the scene");
        return;
    }
    const bool toReverse = gearDirection == 0;
    gearDirection = toReverse ? 2 : 0;
    car->ChangingGear(toReverse ? -1 : 0);
    car->NGear = false;
    if (RevertCam) RevertCam->SetActive(toReverse);
    if (auto* lights = car->GetGameObject().GetComponent<LightCarController>()) lights->OnReverse(toReverse);
    ShowChild(0, !toReverse);
    ShowChild(2, toReverse);
}

void GearButton::DescribeFields(engine::FieldList<GearButton>& f) { f.Field("RevertCam", &GearButton::RevertCam); }

}  // namespace game
