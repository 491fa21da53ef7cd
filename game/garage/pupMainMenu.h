// The animated paint and steering-wheel picker: a list opens with a cascade of jumping items, a chosen item
// squeezes and gets a bouncing marker, a paint is shown on the showroom car and kept when it is unlocked, a
// wheel is kept at once. It follows the showroom: a car change closes its lists. It grants nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
template <typename T>
class FieldList;
class Button;
class GameObject;
struct Sprite;
class Transform;
}  // namespace engine

namespace game {

class GarageController;
struct CarModel;
struct PlayerModel;

class pupMainMenu : public PopupBase {
public:
    int32_t currentColor = 1;
    // 0-based index of the car last seen on the showroom.
    int32_t currentcar = 0;
    int32_t activeColor = 0;
    int32_t activeSteering = 0;
    float jumpPower = 50.0f;
    // Duration of the list jumps and of the button spin.
    float timeDelay = 0.5f;
    // Base step of the cascade and of the choose animation.
    float timeDelayOnTime = 0.5f;
    // Items in id order (child k is id k + 1); child 0 of an item is its icon, child 1 its marker. The colour
    // list's parent is the list panel.
    engine::Ref<engine::GameObject> listColor, listSteering;
    std::shared_ptr<engine::Sprite> onColor, offColor, onSteering, offSteering;
    engine::Ref<engine::GameObject> Garage, Setting, SelectLevel;
    // Child 0: the indicator shown while its list is open; child 1: the icon.
    engine::Ref<engine::Button> btnColor, btnSteering;
    engine::Ref<engine::Button> btnStart, btnBuy, btnBuyColor, btnBuySteer;
    std::shared_ptr<PlayerModel> _player;
    std::shared_ptr<CarModel> carItem;

    // The handlers are invokable by name, for the scene's buttons.
    pupMainMenu();
    ~pupMainMenu() override;
    static void DescribeFields(engine::FieldList<pupMainMenu>& fields);

    // The items' clicks: colour item k chooses index k, steering item k index k.
    void Awake() override;
    void Start() override;
    // A car change on the showroom closes the lists.
    void Update() override;

    void OnColorClick();
    void OnSteeringClick();
    void ActiveColorItem(int32_t indexActiveColor);
    void ActiveSteeringItem(int32_t indexActiveSteering);
    // Only the car's colours show in the colour list.
    void SetActiveColorByCar();
    void OnBuy();
    void OnPlay();
    void OnSetting();

protected:
    // The profile is saved whenever the picker goes.
    void OnHidden() override;

private:
    [[nodiscard]] GarageController* Showroom() const;
    [[nodiscard]] engine::GameObject* ListPanel() const;
    void ShowBtnColor(bool isBtnColor, bool isBothBtn);
    void AnimationShowListColorOrListSteering(engine::GameObject& list, int32_t indexActive);
    // Waits `delay` seconds (0: the next frame), then enables or disables the button and its interactable flag.
    engine::Routine EnableButton(engine::Ref<engine::Button> button, bool isEnable, float delay);
    void TransJump(engine::Transform& item, float time) const;
    // The icon squeezes to half and back, then the marker shows and jumps in place and the list's buttons work
    // again.
    void Squeeze(engine::GameObject& item, engine::GameObject& list);
    void MarkerPop(engine::GameObject& list, int32_t indexActive);
};

}  // namespace game
