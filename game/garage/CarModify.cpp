// The garage's main panel: lists, previews, the action button and rewarded-ad purchases.
#include "game/garage/CarModify.h"

#include <glm/vec2.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsController.h"
#include "game/analytics/LogController.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/garage/GarageCalls.h"
#include "game/garage/GarageController.h"
#include "game/garage/pupClaim.h"
#include "game/level/LevelAds.h"
#include "sdk/localization/Localization.h"

namespace game {
namespace {

// Turns clicks on the paint and wheel lists into previews, profile changes and rewarded-ad
// purchases. Opening a list selects an item; the selection refreshes the markers, the lock badges
// and the action button; a buy handler then asks for an ad whose result comes back through
// OnRewardAds. The fields currentColor, currentSteer and adType carry the choice across that wait.
// The profile object is shared with the bootstrap, so a choice made here is seen by the rest of
// the game at once, while writing it out is left to BuyCarSuccess, OnDisable and the controller's
// LoadCar.
constexpr auto ShowButton = GarageCalls::ShowButton;
constexpr auto SetShown = GarageCalls::SetShown;
constexpr auto ChildOf = GarageCalls::Child;

// Null both without a bootstrap and while the bootstrap holds no profile. Start and OnEnable keep
// the pointer they already have in that case, and the list handlers ask again.
std::shared_ptr<PlayerModel> RunProfile() {
    const GameController* bootstrap = GameController::Instance();
    return bootstrap ? bootstrap->_player : nullptr;
}

}  // namespace

CarModify::CarModify() {
    // The strings are the contract with the scene's button bindings, and "OnClose" is also a name
    // the back key looks up, so a renamed string fails at run time and not at compile time.
    RegisterInvokable("OnColor", [this] { OnColor(); });
    RegisterInvokable("OnSteer", [this] { OnSteer(); });
    RegisterInvokable("OnBuyColor", [this] { OnBuyColor(); });
    RegisterInvokable("OnBuySteer", [this] { OnBuySteer(); });
    RegisterInvokable("OnBuyCar", [this] { OnBuyCar(); });
    RegisterInvokable("OnSetting", [this] { OnSetting(); });
    RegisterInvokable("OnPlay", [this] { OnPlay(); });
    RegisterInvokable("OnChangeCar", [this] { OnChangeCar(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
}

// Defined here because the header only forward-declares LogController, and the unique_ptr holding
// it needs the complete type to destroy it.
CarModify::~CarModify() = default;

void CarModify::DescribeFields(engine::FieldList<CarModify>& f) {
    f.Field("btnPlay", &CarModify::btnPlay)
        .Field("btnBuyCar", &CarModify::btnBuyCar)
        .Field("btnBuyColor", &CarModify::btnBuyColor)
        .Field("btnBuySteer", &CarModify::btnBuySteer)
        .Field("btnColor", &CarModify::btnColor)
        .Field("btnSteer", &CarModify::btnSteer)
        .Field("_garage", &CarModify::_garage)
        .Field("listColor", &CarModify::listColor)
        .Field("listSteer", &CarModify::listSteer)
        .Field("tempList", &CarModify::tempList)
        .Field("originListColor", &CarModify::originListColor)
        .Field("Setting", &CarModify::Setting)
        .Field("SelectLevel", &CarModify::SelectLevel)
        .Field("Claim", &CarModify::Claim)
        .Field("onColor", &CarModify::onColor)
        .Field("offColor", &CarModify::offColor)
        .Field("onSteering", &CarModify::onSteering)
        .Field("offSteering", &CarModify::offSteering)
        .Field("txtLocked", &CarModify::txtLocked)
        .Field("lockNote", &CarModify::lockNote)
        .Field("txtCar", &CarModify::txtCar)
        .Field("itemPitch", &CarModify::itemPitch);
}

void CarModify::Awake() {
    // The click handlers hold this reference instead of a raw pointer, so a click that arrives
    // when the panel no longer resolves does nothing.
    const engine::Ref<CarModify> self(this);
    for (size_t i = 0; i < originListColor.size(); ++i) {
        engine::GameObject* item = originListColor[i].Get();
        auto* button = item ? item->GetComponent<engine::Button>() : nullptr;
        // An item without a button is skipped but keeps its number: if the second item has none,
        // the third still selects colour 3.
        if (!button) continue;
        button->onClick.AddListener([self, i] {
            if (CarModify* panel = self.Get()) panel->OnSelectColor(static_cast<int32_t>(i + 1));
        });
    }
    if (engine::GameObject* steer = listSteer.Get()) {
        for (int i = 0; i < steer->GetTransform().GetChildCount(); ++i) {
            auto* button = steer->GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::Button>();
            if (!button) continue;
            button->onClick.AddListener([self, i] {
                if (CarModify* panel = self.Get()) panel->OnSelectSteer(i + 1);
            });
        }
    }
}

void CarModify::Start() {
    _log = std::make_unique<LogController>();
    // The bootstrap of a run opened in this scene loads the profile only now, after the panel was enabled.
    if (std::shared_ptr<PlayerModel> player = RunProfile()) _player = std::move(player);
    // The panel starts closed, so the first click on either toggle opens its list.
    SetShown(ListPanel(), false);
}

void CarModify::OnEnable() {
    // A null result leaves the earlier profile in place instead of wiping it.
    if (std::shared_ptr<PlayerModel> player = RunProfile()) _player = std::move(player);
    // The callback captures a raw `this`, so the subscription must not outlive the panel;
    // OnDisable ends it by assigning an empty one.
    rewards = engine::Subscription(LevelAds::RewardComplete(), [this](bool isDone) { OnRewardAds(isDone); });
}

void CarModify::OnDisable() {
    // Paint and wheel choices only change the profile in memory when they are made; this is the
    // point where the panel itself writes them out.
    if (_player) Utility::SaveGameData(*_player);
    rewards = {};
    // An ad still being watched when the panel goes grants nothing on its return.
    waitingForReward = false;
}

// Falls back to car 1 without a controller. Callers dereference the result unchecked, so
// currentCarGarage has to be an id the catalogue can answer.
std::shared_ptr<CarModel> CarModify::CarOnShow() const {
    return GarageHelper::GetCarInfo(Garage() ? Garage()->currentCarGarage : 1);
}

bool CarModify::CarOwned() const {
    const int32_t carId = CarOnShow()->carId;
    return _player && _player->HasCar(carId);
}

// The panel has no field of its own: it is found as the parent of listColor. Moving listColor
// elsewhere in the scene would make the toggles open and close the wrong object.
engine::GameObject* CarModify::ListPanel() const {
    engine::GameObject* list = listColor.Get();
    engine::Transform* parent = list ? list->GetTransform().GetParent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

void CarModify::SetToggleLook(engine::Button* button, bool open, const std::shared_ptr<engine::Sprite>& sprite) {
    if (!button) return;
    engine::GameObject& object = button->GetGameObject();
    SetShown(ChildOf(&object, 0), open);
    if (engine::GameObject* icon = ChildOf(&object, 1)) {
        if (auto* image = icon->GetComponent<engine::UiImage>()) image->sprite = sprite;
    }
}

// Called by the controller's LoadCar and after a car is granted. Passing NONE yields an empty
// reason, which also hides the lock note. The label reads "3 / 8" for the third of eight cars.
void CarModify::ShowStart(bool show) {
    ShowButton(btnPlay.Get(), show);
    ShowButton(btnBuyCar.Get(), !show);
    ShowLockReason(show ? ADTYPE::NONE : ADTYPE::CLAIM_CAR);
    if (engine::Text* label = txtCar.Get()) {
        label->text = std::to_string(Garage() ? Garage()->currentCarGarage : 1) + " / " +
                      std::to_string(Garage() ? Garage()->totalCar : 1);
    }
}

void CarModify::ChangeBtnBuy(ADTYPE type, bool showBtnPlay) {
    // Hiding all four first means the previous offer need not be known; the chosen one is switched
    // back on below.
    for (engine::Button* button : {btnPlay.Get(), btnBuyCar.Get(), btnBuyColor.Get(), btnBuySteer.Get()}) {
        ShowButton(button, false);
    }
    // Stays NONE for an owned car or a type that is not one of the three claims, and NONE leads to
    // the play button with no lock reason. CLAIM_CAR with showBtnPlay false gives the get-car
    // button and its reason.
    ADTYPE offered = ADTYPE::NONE;
    if (!showBtnPlay && (type == ADTYPE::CLAIM_STEER || type == ADTYPE::CLAIM_COLOR || type == ADTYPE::CLAIM_CAR)) {
        offered = type;
    }
    engine::Button* shown = offered == ADTYPE::CLAIM_STEER   ? btnBuySteer.Get()
                            : offered == ADTYPE::CLAIM_COLOR ? btnBuyColor.Get()
                            : offered == ADTYPE::CLAIM_CAR   ? btnBuyCar.Get()
                                                             : btnPlay.Get();
    ShowButton(shown, true);
    ShowLockReason(offered);
}

void CarModify::ShowLockReason(ADTYPE type) {
    engine::Text* label = txtLocked.Get();
    if (!label) return;
    label->text = type == ADTYPE::CLAIM_CAR     ? sdk::Localization::Instance().Text("garage.locked.car")
                  : type == ADTYPE::CLAIM_COLOR ? sdk::Localization::Instance().Text("garage.locked.color")
                  : type == ADTYPE::CLAIM_STEER ? sdk::Localization::Instance().Text("garage.locked.steer")
                                                : std::string();
    // The note follows the text, so a claim whose localized text is empty shows no note either.
    SetShown(lockNote.Get(), !label->text.empty());
}

bool CarModify::ToggleList(engine::GameObject* list, engine::Button* button, const std::shared_ptr<engine::Sprite>& closedIcon,
                           const std::shared_ptr<engine::Sprite>& openIcon, engine::GameObject* otherList,
                           engine::Button* otherButton, const std::shared_ptr<engine::Sprite>& otherClosedIcon) {
    // The other list goes first because both share one panel: left active, it would appear
    // together with the list being opened.
    SetToggleLook(otherButton, false, otherClosedIcon);
    SetShown(otherList, false);
    engine::GameObject* panel = ListPanel();
    // Both flags are needed. Closing hides the panel but leaves the list itself active, so after a
    // close the list alone would still look open and the next click would close it again instead
    // of opening it.
    if (list && panel && list->IsActiveSelf() && panel->IsActiveSelf()) {
        SetToggleLook(button, false, closedIcon);
        panel->SetActive(false);
        // Reloads the car so that a previewed but locked paint does not stay on it. The false
        // result then keeps OnColor and OnSteer from selecting an item in a closed list.
        OnClose();
        return false;
    }
    // Only clears the get-car button for now; the selection that follows in OnColor or OnSteer
    // decides which button is offered.
    ShowButton(btnBuyCar.Get(), false);
    SetShown(panel, true);
    SetShown(list, true);
    SetToggleLook(button, true, openIcon);
    return true;
}

void CarModify::OnColor() {
    if (!ToggleList(listColor.Get(), btnColor.Get(), onColor, offColor, listSteer.Get(), btnSteer.Get(), onSteering)) return;
    GarageController* garage = Garage();
    const List<int32_t> offered = garage ? garage->GetListCarColor() : List<int32_t>();
    for (size_t i = 0; i < originListColor.size(); ++i) {
        // Has to happen before the selection below, since OrderColors lays out just the active
        // items and a colour the car does not offer must leave no gap in the row.
        SetShown(originListColor[i].Get(), offered.Contains(static_cast<int32_t>(i + 1)));
    }
    if (!_player) _player = RunProfile();
    // Colour ids start at 1, so 0 is never among the offered ones and a missing profile leads to
    // the car's base colour.
    const int32_t profileColor = _player ? _player->currentColor : 0;
    OnSelectColor(offered.Contains(profileColor) ? profileColor : CarOnShow()->baseColor);
}

// Child order is the display order, and it is rebuilt by parking the items under tempList in the
// wanted order. Items are moved, never copied, so both lists must exist or nothing is touched.
void CarModify::OrderColors(bool baseFirst) {
    engine::GameObject* list = listColor.Get();
    engine::GameObject* temp = tempList.Get();
    if (!list || !temp) return;
    const int32_t base = CarOnShow()->baseColor;
    const auto park = [&](size_t index) {
        if (engine::GameObject* item = originListColor[index].Get()) item->GetTransform().SetParent(&temp->GetTransform(), false);
    };
    // With base colour 3 of five, the items are parked as 3, 1, 2, 4, 5. A base id outside the
    // array is ignored and the order stays 1 to 5.
    if (baseFirst && base >= 1 && static_cast<size_t>(base) <= originListColor.size()) park(static_cast<size_t>(base - 1));
    for (size_t i = 0; i < originListColor.size(); ++i) {
        if (!baseFirst || static_cast<int32_t>(i + 1) != base) park(i);
    }
    // Taking child 0 each time keeps the parked order; the loop ends because every move takes one
    // child away from tempList.
    while (temp->GetTransform().GetChildCount() > 0) {
        temp->GetTransform().GetChild(0)->SetParent(&list->GetTransform(), false);
    }
    // The shown items in a row, centred, in child order.
    std::vector<engine::RectTransform*> shown;
    for (int i = 0; i < list->GetTransform().GetChildCount(); ++i) {
        engine::GameObject& item = list->GetTransform().GetChild(i)->GetGameObject();
        if (auto* rect = item.GetComponent<engine::RectTransform>(); rect && item.IsActiveSelf()) shown.push_back(rect);
    }
    // Centres the row on zero: four items at a pitch of 150 start at -225 and stand at -225, -75,
    // 75 and 225. The empty case is handled apart because size() is unsigned and 0 - 1 would wrap
    // to a huge number.
    const float first = -0.5f * itemPitch * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
    for (size_t i = 0; i < shown.size(); ++i) shown[i]->SetAnchoredPosition({first + itemPitch * static_cast<float>(i), 0.0f});
}

void CarModify::RefreshLocks() {
    const int32_t base = CarOnShow()->baseColor;
    for (size_t i = 0; i < originListColor.size(); ++i) {
        const int32_t id = static_cast<int32_t>(i + 1);
        // The base colour of the car on show counts as unlocked without being in colorUnlocked, so
        // the same colour can be free on one car and locked on the next. Without a profile
        // everything shows as locked.
        const bool locked = !_player || (!_player->colorUnlocked.Contains(id) && id != base);
        SetShown(ChildOf(originListColor[i].Get(), 2), locked);
    }
    if (engine::GameObject* steer = listSteer.Get()) {
        for (int i = 0; i < steer->GetTransform().GetChildCount(); ++i) {
            // Wheels have no free base as colours do: the profile's list alone decides.
            const bool locked = !_player || !_player->steerUnlocked.Contains(i + 1);
            SetShown(ChildOf(&steer->GetTransform().GetChild(i)->GetGameObject(), 2), locked);
        }
    }
}

void CarModify::OnSelectColor(int32_t colorId) {
    OrderColors(false);
    // Recorded even for a locked colour, because BuyColorSuccess reads it to know what the ad paid
    // for.
    currentColor = colorId;
    for (size_t i = 0; i < originListColor.size(); ++i) {
        SetShown(ChildOf(originListColor[i].Get(), 1), colorId == static_cast<int32_t>(i + 1));
    }
    OrderColors(true);
    RefreshLocks();
    // The paint goes on before the unlock check, which is what makes a locked colour a preview.
    // The profile is changed only in the unlocked branch, so closing the list can return to the
    // earlier paint.
    if (GarageController* garage = Garage()) garage->LoadCarColor(colorId);
    const bool owned = CarOwned();
    if (_player && (_player->colorUnlocked.Contains(colorId) || colorId == CarOnShow()->baseColor)) {
        _player->currentColor = colorId;
        // With the paint settled, the car itself decides the button: play if it is owned, get-car
        // if not.
        ChangeBtnBuy(ADTYPE::CLAIM_CAR, owned);
    } else {
        ChangeBtnBuy(ADTYPE::CLAIM_COLOR, false);
    }
}

void CarModify::OnSteer() {
    if (!ToggleList(listSteer.Get(), btnSteer.Get(), onSteering, offSteering, listColor.Get(), btnColor.Get(), onColor)) return;
    if (!_player) _player = RunProfile();
    // Without a profile wheel 1 is selected; it then shows as locked, like the others.
    OnSelectSteer(_player ? _player->currentSteer : 1);
}

void CarModify::OnSelectSteer(int32_t steerId) {
    // Kept for a locked wheel too, as BuySteerSuccess unlocks whatever is stored here. The
    // profile's own currentSteer moves only when the wheel is unlocked.
    currentSteer = steerId;
    if (engine::GameObject* list = listSteer.Get()) {
        for (int i = 0; i < list->GetTransform().GetChildCount(); ++i) {
            SetShown(ChildOf(&list->GetTransform().GetChild(i)->GetGameObject(), 1), i + 1 == steerId);
        }
    }
    RefreshLocks();
    const bool owned = CarOwned();
    if (_player && _player->steerUnlocked.Contains(steerId)) {
        _player->currentSteer = steerId;
        ChangeBtnBuy(ADTYPE::CLAIM_CAR, owned);
    } else {
        ChangeBtnBuy(ADTYPE::CLAIM_STEER, false);
    }
}

void CarModify::AskReward(ADTYPE type, const std::string& place) {
    adType = type;
    AdsController* ads = AdsController::Instance();
    // With a LevelAds object linked, neither a missing controller nor an ad that is not ready
    // stops the request.
    const bool standIn = engine::Link<LevelAds>::Get() != nullptr;
    if (!ads && !standIn) {
        engine::Log::Warning("[CarModify] no ad controller: " + place + " cannot be watched, nothing is granted");
        return;
    }
    if (ads && !standIn && !ads->IsRewardReady()) {
        engine::Log::Info("[CarModify] no rewarded ad ready for " + place + "; nothing is granted");
        return;
    }
    // Set only once the request really goes out, and before the call: a result announced from
    // inside Reward would otherwise find the flag false and be dropped.
    waitingForReward = true;
    LevelAds::Reward(place);
}

// The three handlers pass the kind of claim but not the item; the grant reads the item from the
// current selection or the car on show when the ad pays out.
void CarModify::OnBuyColor() { AskReward(ADTYPE::CLAIM_COLOR, "Buy_color"); }
void CarModify::OnBuySteer() { AskReward(ADTYPE::CLAIM_STEER, "Buy_steer"); }
void CarModify::OnBuyCar() { AskReward(ADTYPE::CLAIM_CAR, "Buy_car"); }

void CarModify::OnRewardAds(bool isDone) {
    // Every rewarded close of the run is announced; only the one this panel asked for, once, counts here.
    if (!waitingForReward) return;
    // Cleared before anything is granted, so a repeated announcement cannot grant twice, and
    // cleared for an unfinished ad too, so the player has to ask again.
    waitingForReward = false;
    if (!isDone) {
        engine::Log::Info("[CarModify] the ad closed before its reward: nothing is granted");
        return;
    }
    // At most one of these matches. Each grant refreshes the buttons itself, so the panel is
    // already up to date when the claim popup opens over it.
    if (adType == ADTYPE::CLAIM_CAR) BuyCarSuccess();
    if (adType == ADTYPE::CLAIM_COLOR) BuyColorSuccess();
    if (adType == ADTYPE::CLAIM_STEER) BuySteerSuccess();
    if (adType != ADTYPE::CLAIM_CAR && adType != ADTYPE::CLAIM_COLOR && adType != ADTYPE::CLAIM_STEER) return;
    if (engine::GameObject* claim = Claim.Get()) {
        claim->SetActive(true);
        if (auto* popup = claim->GetComponent<pupClaim>()) popup->SetTxtClaim(adType);
    }
}

void CarModify::BuyCarSuccess() {
    if (!_player) return;
    const int32_t carId = Garage() ? Garage()->currentCarGarage : 1;
    // The ownership check keeps the car from being listed twice. Unlike the paint and wheel
    // grants, this one saves at once.
    if (!_player->HasCar(carId)) _player->listCar.Add(GarageHelper::GetCarInfo(carId));
    _player->currentCar = carId;
    Utility::SaveGameData(*_player);
    ShowStart(true);
}

void CarModify::BuyColorSuccess() {
    if (!_player) return;
    // The unlock has to be in the profile before OnSelectColor runs again, since that call rereads
    // it to drop the lock badge and to swap the buy button for play or get-car.
    if (!_player->colorUnlocked.Contains(currentColor)) _player->colorUnlocked.Add(currentColor);
    _player->currentColor = currentColor;
    OnSelectColor(currentColor);
}

void CarModify::BuySteerSuccess() {
    if (!_player) return;
    // Same order as for a colour: unlock first, then select again so that badge and button follow.
    if (!_player->steerUnlocked.Contains(currentSteer)) _player->steerUnlocked.Add(currentSteer);
    _player->currentSteer = currentSteer;
    OnSelectSteer(currentSteer);
}

void CarModify::OnClose() {
    GarageController* garage = Garage();
    if (garage) {
        garage->isSelectLevel = false;
        // Puts the profile's paint back on the car, or the base colour if that paint is not
        // allowed. LoadCar sets only the play and get-car buttons, so the call after it is what
        // clears a leftover paint or wheel offer.
        garage->LoadCar();
    }
    // The row follows ownership: a car that is not owned keeps its get-car button rather than offering play.
    ChangeBtnBuy(ADTYPE::CLAIM_CAR, CarOwned());
}

// Closes the lists without going through OnClose, so the car is not reloaded here. Play and
// get-car are left alone, as the controller's LoadCar sets them through ShowStart.
void CarModify::OnChangeCar() {
    SetShown(ListPanel(), false);
    SetShown(listColor.Get(), false);
    SetShown(listSteer.Get(), false);
    ShowButton(btnBuyColor.Get(), false);
    ShowButton(btnBuySteer.Get(), false);
    SetToggleLook(btnColor.Get(), false, onColor);
    SetToggleLook(btnSteer.Get(), false, onSteering);
}

void CarModify::OnPlay() {
    GarageCalls::Click();
    // Hands swipes over to the level pages after a short delay; OnClose takes them back.
    if (GarageController* garage = Garage()) garage->ChangedSelectLevel();
    GarageCalls::Switch(SelectLevel.Get(), GetGameObject());
}

void CarModify::OnSetting() {
    GarageCalls::Click();
    GarageCalls::Switch(Setting.Get(), GetGameObject());
}

}  // namespace game
