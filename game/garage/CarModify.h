// The garage's main panel: the paint and steering-wheel lists of the car on show, the preview of a paint, the one
// action button on offer (play, or get this car, paint or wheel for a rewarded ad), the grant when the ad pays
// out with the claim popup, and the way on to the settings and the level selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/ADTYPE.h"

namespace engine {
template <typename T>
class FieldList;
class Button;
class GameObject;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class GarageController;
class LogController;
struct CarModel;
struct PlayerModel;

class CarModify : public engine::Component {
public:
    engine::Ref<engine::Button> btnPlay, btnBuyCar, btnBuyColor, btnBuySteer;
    // Child 0: the indicator shown while the list is open; child 1: the icon whose sprite switches.
    engine::Ref<engine::Button> btnColor, btnSteer;
    engine::Ref<GarageController> _garage;
    // The colour items on display; its parent is the list panel that opens and closes.
    engine::Ref<engine::GameObject> listColor;
    // One item per steering wheel, in steering-id order; the same list panel is its parent.
    engine::Ref<engine::GameObject> listSteer;
    // Holds the colour items while they are put in order.
    engine::Ref<engine::GameObject> tempList;
    // Every colour item, by colour id - 1. Each item's child 1 is its selection marker, child 2 its lock badge.
    std::vector<engine::Ref<engine::GameObject>> originListColor;
    engine::Ref<engine::GameObject> Setting, SelectLevel, Claim;
    std::shared_ptr<engine::Sprite> onColor, offColor, onSteering, offSteering;
    // Says why the car, paint or wheel on offer is locked and what unlocks it; empty while nothing is.
    engine::Ref<engine::Text> txtLocked;
    // Shown with the reason, hidden while nothing is locked.
    engine::Ref<engine::GameObject> lockNote;
    // Shows which car of the catalogue is on show.
    engine::Ref<engine::Text> txtCar;
    // Distance between the centres of neighbouring list items, in canvas units.
    float itemPitch = 150.0f;
    std::shared_ptr<PlayerModel> _player;
    int32_t currentColor = 1;
    int32_t currentSteer = 1;
    // What the last rewarded ad asked for was for.
    ADTYPE adType = ADTYPE::NONE;
    std::unique_ptr<LogController> _log;

    // Every handler is invokable by name, for the scene's buttons.
    CarModify();
    ~CarModify() override;
    static void DescribeFields(engine::FieldList<CarModify>& fields);

    // The list items' clicks: colour item k selects colour id k + 1, steering item k wheel k + 1.
    void Awake() override;
    void Start() override;
    // Takes the profile and listens for rewarded-ad results while the panel is shown.
    void OnEnable() override;
    // Saves the profile, stops listening and forgets an ad still being watched.
    void OnDisable() override;

    void OnColor();
    void OnSteer();
    void OnSelectColor(int32_t colorId);
    void OnSelectSteer(int32_t steerId);
    void OnBuyColor();
    void OnBuySteer();
    void OnBuyCar();
    void OnSetting();
    void OnPlay();
    void OnChangeCar();
    void OnClose();

    // Play for an owned car (true), get-car otherwise; the other buy buttons stay as they are.
    void ShowStart(bool show);
    // Shows exactly one action button: play when showBtnPlay, else the buy button of `type` (play for NONE).
    void ChangeBtnBuy(ADTYPE type, bool showBtnPlay);
    // The result of the rewarded ad this panel asked for; results of other screens' ads are not this panel's.
    void OnRewardAds(bool isDone);
    void BuyCarSuccess();
    void BuyColorSuccess();
    void BuySteerSuccess();

    // True while a rewarded ad this panel asked for has not reported back.
    [[nodiscard]] bool IsWaitingForReward() const { return waitingForReward; }

private:
    [[nodiscard]] GarageController* Garage() const { return _garage.Get(); }
    [[nodiscard]] std::shared_ptr<CarModel> CarOnShow() const;
    [[nodiscard]] bool CarOwned() const;
    [[nodiscard]] engine::GameObject* ListPanel() const;
    // Asks for a rewarded ad for `type`; a missing ad controller or an ad not ready grants nothing, with a line.
    void AskReward(ADTYPE type, const std::string& place);
    // Moves every colour item, in array order (the car's base colour first when `baseFirst`), under tempList and
    // back under listColor, then places the shown ones in a row.
    void OrderColors(bool baseFirst);
    // The lock badge of every colour and steering item, from the profile.
    void RefreshLocks();
    void ShowLockReason(ADTYPE type);
    void SetToggleLook(engine::Button* button, bool open, const std::shared_ptr<engine::Sprite>& sprite);
    // Puts the other list in its closed look; then closes `list` (and runs OnClose) when it is open, returning
    // false, or opens it, returning true.
    bool ToggleList(engine::GameObject* list, engine::Button* button, const std::shared_ptr<engine::Sprite>& closedIcon,
                    const std::shared_ptr<engine::Sprite>& openIcon, engine::GameObject* otherList,
                    engine::Button* otherButton, const std::shared_ptr<engine::Sprite>& otherClosedIcon);

    engine::Subscription rewards;
    bool waitingForReward = false;
};

}  // namespace game
