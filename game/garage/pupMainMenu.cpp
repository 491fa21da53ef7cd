// The animated picker: list cascades, the choose animation and the marker pop.
#include "game/garage/pupMainMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/garage/GarageCalls.h"
#include "game/garage/GarageController.h"

namespace game {
namespace {

// Lets the player pick a paint or a steering wheel from two lists and keeps buttons, markers and
// profile in step. A click on a category button opens its list through ShowBtnColor and runs the
// cascade, which ends with the marker's pop; a click on an item runs Squeeze and stores the
// choice. Update closes the lists when the showroom moves to another car. List positions count
// from 0 while car, colour and wheel ids count from 1, hence the + 1 and - 1 throughout. Delayed
// work holds Refs, because objects may be gone by then.
constexpr auto Child = GarageCalls::Child;

// A null list counts as empty, so the loops over it simply do not run.
int Count(const engine::GameObject* list) { return list ? list->GetTransform().GetChildCount() : 0; }

engine::Button* ButtonOf(engine::GameObject* item) { return item ? item->GetComponent<engine::Button>() : nullptr; }

constexpr auto SetShown = GarageCalls::SetShown;
constexpr auto ShowButton = GarageCalls::ShowButton;

// On a category button child 0 is the indicator and child 1 the icon. On a list item it is the
// other way round: child 0 is the icon and child 1 the marker.
void SetIcon(engine::Button* button, const std::shared_ptr<engine::Sprite>& sprite) {
    engine::GameObject* icon = button ? Child(&button->GetGameObject(), 1) : nullptr;
    if (auto* image = icon ? icon->GetComponent<engine::UiImage>() : nullptr) image->sprite = sprite;
}

void SetIndicator(engine::Button* button, bool shown) { SetShown(button ? Child(&button->GetGameObject(), 0) : nullptr, shown); }

// Every item's button: interactable, its component off, its marker hidden (the state a cascade starts from).
void ResetItems(engine::GameObject* list) {
    for (int i = 0; i < Count(list); ++i) {
        engine::GameObject* item = Child(list, i);
        if (engine::Button* button = ButtonOf(item)) {
            button->interactable = true;
            button->SetEnabled(false);
        }
        SetShown(Child(item, 1), false);
    }
}

// Leaves interactable as it is, so the chosen item, set non-interactable by EnableButton, does not
// become clickable again here.
void EnableAll(engine::GameObject* list) {
    for (int i = 0; i < Count(list); ++i) {
        if (engine::Button* button = ButtonOf(Child(list, i))) button->SetEnabled(true);
    }
}

}  // namespace

pupMainMenu::pupMainMenu() {
    RegisterInvokable("OnColorClick", [this] { OnColorClick(); });
    RegisterInvokable("OnSteeringClick", [this] { OnSteeringClick(); });
    RegisterInvokable("OnBuy", [this] { OnBuy(); });
    RegisterInvokable("OnPlay", [this] { OnPlay(); });
    RegisterInvokable("OnSetting", [this] { OnSetting(); });
}

pupMainMenu::~pupMainMenu() = default;

void pupMainMenu::DescribeFields(engine::FieldList<pupMainMenu>& f) {
    f.Field("jumpPower", &pupMainMenu::jumpPower)
        .Field("timeDelay", &pupMainMenu::timeDelay)
        .Field("timeDelayOnTime", &pupMainMenu::timeDelayOnTime)
        .Field("listColor", &pupMainMenu::listColor)
        .Field("listSteering", &pupMainMenu::listSteering)
        .Field("onColor", &pupMainMenu::onColor)
        .Field("offColor", &pupMainMenu::offColor)
        .Field("onSteering", &pupMainMenu::onSteering)
        .Field("offSteering", &pupMainMenu::offSteering)
        .Field("Garage", &pupMainMenu::Garage)
        .Field("Setting", &pupMainMenu::Setting)
        .Field("SelectLevel", &pupMainMenu::SelectLevel)
        .Field("btnColor", &pupMainMenu::btnColor)
        .Field("btnSteering", &pupMainMenu::btnSteering)
        .Field("btnStart", &pupMainMenu::btnStart)
        .Field("btnBuy", &pupMainMenu::btnBuy)
        .Field("btnBuyColor", &pupMainMenu::btnBuyColor)
        .Field("btnBuySteer", &pupMainMenu::btnBuySteer);
}

void pupMainMenu::Awake() {
    // The listeners hold a Ref instead of this, so a click after the picker is gone does nothing.
    const engine::Ref<pupMainMenu> self(this);
    const auto bind = [&](engine::GameObject* list, void (pupMainMenu::*choose)(int32_t)) {
        for (int i = 0; i < Count(list); ++i) {
            if (engine::Button* button = ButtonOf(Child(list, i))) {
                // i is captured by value: each button keeps its own position in the list, which is
                // what the choose method expects.
                button->onClick.AddListener([self, choose, i] {
                    if (pupMainMenu* picker = self.Get()) (picker->*choose)(i);
                });
            }
        }
    };
    bind(listColor.Get(), &pupMainMenu::ActiveColorItem);
    bind(listSteering.Get(), &pupMainMenu::ActiveSteeringItem);
}

GarageController* pupMainMenu::Showroom() const {
    engine::GameObject* garage = Garage.Get();
    return garage ? garage->GetComponent<GarageController>() : nullptr;
}

engine::GameObject* pupMainMenu::ListPanel() const {
    engine::GameObject* list = listColor.Get();
    engine::Transform* parent = list ? list->GetTransform().GetParent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

void pupMainMenu::Start() {
    if (const GameController* bootstrap = GameController::Instance(); bootstrap && bootstrap->_player) {
        _player = bootstrap->_player;
        currentColor = _player->currentColor;
        // currentcar counts from 0: car id 3 on show gives 2, and GetCarInfo gets 3 again.
        if (const GarageController* garage = Showroom()) currentcar = garage->currentCarGarage - 1;
        carItem = GarageHelper::GetCarInfo(currentcar + 1);
    }
    SetShown(ListPanel(), false);
}

void pupMainMenu::Update() {
    const GarageController* garage = Showroom();
    // Polls for a car change. With currentcar 2, car id 3 returns here; once the showroom steps to
    // 4, the lists close and currentcar becomes 3.
    if (!garage || garage->currentCarGarage == currentcar + 1) return;
    if (_player) currentColor = _player->currentColor;
    ShowBtnColor(true, true);
    currentcar = garage->currentCarGarage - 1;
}

// ActiveSteeringItem changes the profile only in memory, so this save is what covers a wheel
// choice.
void pupMainMenu::OnHidden() {
    if (_player) Utility::SaveGameData(*_player);
}

// Sets both flags of a button later, never within the call: even with a delay of 0 it waits for
// the next frame. It therefore overrides what the caller sets directly in the same frame.
engine::Routine pupMainMenu::EnableButton(engine::Ref<engine::Button> button, bool isEnable, float delay) {
    if (delay > 0.0f) {
        co_await engine::WaitForSeconds(delay);
    } else {
        co_await engine::WaitForNextFrame();
    }
    if (engine::Button* live = button.Get()) {
        live->SetEnabled(isEnable);
        live->interactable = isEnable;
    }
}

void pupMainMenu::TransJump(engine::Transform& item, float time) const {
    // Puts the icon back first, so a jump cut short by a new cascade leaves no offset behind.
    item.SetLocalPosition(glm::vec3(0.0f));
    engine::Tweens::JumpLocal(item, glm::vec3(0.0f), jumpPower, 1, timeDelay).SetDelay(time);
}

// The flag names the button that becomes available, not the list that opens: (true, false) shows
// the wheels, (false, false) shows the colours. With isBothBtn set the first argument has no
// effect; the panel closes and both buttons come back.
void pupMainMenu::ShowBtnColor(bool isBtnColor, bool isBothBtn) {
    engine::Button* color = btnColor.Get();
    engine::Button* steering = btnSteering.Get();
    if (isBothBtn) {
        SetShown(ListPanel(), false);
        StartRoutine(EnableButton(btnColor, true, 0.0f));
        StartRoutine(EnableButton(btnSteering, true, 0.0f));
        SetIcon(color, onColor);
        SetIcon(steering, onSteering);
        return;
    }
    // Half of timeDelayOnTime is the gap between two items of a cascade. With 0.2 and six wheels,
    // the colour button comes back after 0.1 * 6 = 0.6 seconds, when the last wheel has started
    // its jump.
    const float step = timeDelayOnTime * 0.5f;
    SetShown(listColor.Get(), !isBtnColor);
    SetIcon(color, isBtnColor ? onColor : offColor);
    StartRoutine(EnableButton(btnColor, isBtnColor, step * static_cast<float>(Count(listSteering.Get()))));
    SetIndicator(color, !isBtnColor);
    SetShown(listSteering.Get(), isBtnColor);
    SetIcon(steering, isBtnColor ? offSteering : onSteering);
    StartRoutine(EnableButton(btnSteering, !isBtnColor, step * static_cast<float>(Count(listColor.Get()))));
    SetIndicator(steering, isBtnColor);
    // Child 0 is the indicator just shown on the button whose list opens, so it turns once as it
    // appears.
    if (engine::GameObject* spinner = Child(isBtnColor ? (steering ? &steering->GetGameObject() : nullptr)
                                                       : (color ? &color->GetGameObject() : nullptr), 0)) {
        engine::Tweens::RotateLocal(spinner->GetTransform(), glm::vec3(0.0f, 360.0f, 0.0f), timeDelay, engine::RotateMode::Fast);
    }
    // An open list replaces the start button with btnBuy; OnBuy swaps them back.
    ShowButton(btnBuy.Get(), true);
    ShowButton(btnStart.Get(), false);
}

// Makes the icons jump one after another and then pops the marker of the active item. With a step
// of 0.1 and five items the jumps start at 0, 0.1, 0.2, 0.3 and 0.4 seconds, and the marker
// follows when the last one lands, timeDelay later. The item buttons stay off until enableAfter
// has passed.
void pupMainMenu::AnimationShowListColorOrListSteering(engine::GameObject& list, int32_t indexActive) {
    ResetItems(&list);
    const float step = timeDelayOnTime * 0.5f;
    const float enableAfter = step * static_cast<float>(Count(listColor.Get()));
    const int n = Count(&list);
    const engine::Ref<pupMainMenu> self(this);
    const engine::Ref<engine::GameObject> listRef(&list);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* item = Child(&list, i);
        SetShown(Child(item, 1), false);
        engine::GameObject* icon = Child(item, 0);
        if (!icon) continue;
        // The last item gets its own branch because the end of its jump triggers the marker. The
        // routines that enable the buttons start there too, so the last item must have an icon
        // child.
        if (i < n - 1) {
            TransJump(icon->GetTransform(), step * static_cast<float>(i));
            continue;
        }
        engine::Tweens::JumpLocal(icon->GetTransform(), glm::vec3(0.0f), jumpPower, 1, timeDelay)
            .SetDelay(step * static_cast<float>(i))
            .OnComplete([self, listRef, indexActive] {
                pupMainMenu* picker = self.Get();
                engine::GameObject* shown = listRef.Get();
                if (picker && shown) picker->MarkerPop(*shown, indexActive);
            });
        for (int k = 0; k < n; ++k) {
            if (engine::Button* button = ButtonOf(Child(&list, k))) StartRoutine(EnableButton(engine::Ref<engine::Button>(button), true, enableAfter));
        }
    }
    // Started last, so the active item ends disabled.
    if (engine::Button* active = ButtonOf(Child(&list, indexActive))) {
        StartRoutine(EnableButton(engine::Ref<engine::Button>(active), false, enableAfter));
    }
    // The list needs a parent: that is the panel which Start and ShowBtnColor hide. It is shown
    // only after all items have been reset.
    SetShown(&list.GetTransform().GetParent()->GetGameObject(), true);
}

// Shows the marker, shrinks it to 0.3 and brings it back to full size. Each half waits t / 5 and
// then runs for t, so with t = 0.2 the pop takes 2 * (0.04 + 0.2) = 0.48 seconds.
void pupMainMenu::MarkerPop(engine::GameObject& list, int32_t indexActive) {
    engine::GameObject* marker = Child(Child(&list, indexActive), 1);
    if (!marker) return;
    marker->SetActive(true);
    const float t = timeDelayOnTime;
    const engine::Ref<engine::GameObject> markerRef(marker);
    engine::Tweens::Scale(marker->GetTransform(), 0.3f, t)
        .SetEase(engine::Ease::InBounce)
        .SetDelay(t / 5.0f)
        .OnComplete([markerRef, t] {
            if (engine::GameObject* live = markerRef.Get()) {
                engine::Tweens::Scale(live->GetTransform(), 1.0f, t).SetEase(engine::Ease::InBounce).SetDelay(t / 5.0f);
            }
        });
}

void pupMainMenu::SetActiveColorByCar() {
    engine::GameObject* list = listColor.Get();
    // Everything is hidden first, so colours of the previous car do not linger; without a showroom
    // the list stays empty.
    for (int i = 0; i < Count(list); ++i) SetShown(Child(list, i), false);
    const GarageController* garage = Showroom();
    if (!garage) return;
    const List<int32_t> offered = garage->GetListCarColor();
    // Colour id 3 is child 2, so the children must stand in colour-id order.
    for (const int32_t id : offered.Items()) SetShown(Child(list, id - 1), true);
}

void pupMainMenu::OnColorClick() {
    ShowBtnColor(false, false);
    carItem = GarageHelper::GetCarInfo(currentcar + 1);
    // Runs before the cascade, which walks over every child and does not change which items are
    // visible.
    SetActiveColorByCar();
    // The marker starts on the car's base colour, not on the colour saved in the profile: base
    // colour 1 gives index 0.
    activeColor = carItem->baseColor - 1;
    if (engine::GameObject* list = listColor.Get()) AnimationShowListColorOrListSteering(*list, activeColor);
}

void pupMainMenu::OnSteeringClick() {
    ShowBtnColor(true, false);
    carItem = GarageHelper::GetCarInfo(currentcar + 1);
    // The marker goes to the wheel last chosen in this picker, which ActiveSteeringItem keeps in
    // activeSteering.
    if (engine::GameObject* list = listSteering.Get()) AnimationShowListColorOrListSteering(*list, activeSteering);
}

// Shrinks the icon to half, restores it, then hops the marker and turns the list's buttons on
// again. The two halves take t each, so together they last timeDelayOnTime. The item needs both an
// icon and a marker, since without either the chain stops before EnableAll.
void pupMainMenu::Squeeze(engine::GameObject& item, engine::GameObject& list) {
    engine::GameObject* icon = Child(&item, 0);
    if (!icon) return;
    const float t = timeDelayOnTime * 0.5f;
    const engine::Ref<pupMainMenu> self(this);
    const engine::Ref<engine::GameObject> itemRef(&item), listRef(&list);
    engine::Tweens::Scale(icon->GetTransform(), 0.5f, t).SetEase(engine::Ease::InBounce).OnComplete([self, itemRef, listRef, t] {
        engine::GameObject* chosen = itemRef.Get();
        // The icon is looked up again because only the item is held across the tween.
        engine::GameObject* again = chosen ? Child(chosen, 0) : nullptr;
        if (!again) return;
        engine::Tweens::Scale(again->GetTransform(), 1.0f, t).SetEase(engine::Ease::InBounce).OnComplete([self, itemRef, listRef, t] {
            pupMainMenu* picker = self.Get();
            engine::GameObject* done = itemRef.Get();
            engine::GameObject* marker = done ? Child(done, 1) : nullptr;
            if (!picker || !marker) return;
            marker->SetActive(true);
            engine::Transform& at = marker->GetTransform();
            // Start and target are the same point, so the marker hops in place.
            engine::Tweens::JumpLocal(at, at.GetLocalPosition(), picker->jumpPower, 1, t);
            EnableAll(listRef.Get());
        });
    });
}

void pupMainMenu::ActiveColorItem(int32_t index) {
    engine::GameObject* list = listColor.Get();
    engine::GameObject* chosen = Child(list, index);
    if (!chosen) return;
    // Turns the buttons off for the length of the animation, so no second pick can start; the end
    // of Squeeze turns them on.
    ResetItems(list);
    Squeeze(*chosen, *list);
    // Takes effect next frame, after the reset above, and leaves the chosen item non-interactable,
    // so it cannot be picked twice in a row.
    if (engine::Button* button = ButtonOf(chosen)) StartRoutine(EnableButton(engine::Ref<engine::Button>(button), false, 0.0f));
    activeColor = index;
    // Painted before the lock is checked, so a locked colour can be previewed on the car without
    // entering the profile.
    if (GarageController* garage = Showroom()) garage->LoadCarColor(index + 1);
    // A missing profile counts as locked, which also keeps the branch below from using a null
    // _player. Index 2 looks for colour id 3.
    const bool locked = !_player || !_player->colorUnlocked.Contains(index + 1);
    ShowButton(btnStart.Get(), !locked);
    ShowButton(btnBuyColor.Get(), locked);
    if (!locked) {
        _player->currentColor = index + 1;
        Utility::SaveGameData(*_player);
    }
}

void pupMainMenu::ActiveSteeringItem(int32_t index) {
    engine::GameObject* list = listSteering.Get();
    engine::GameObject* chosen = Child(list, index);
    if (!chosen) return;
    for (int i = 0; i < Count(list); ++i) {
        if (engine::Button* button = ButtonOf(Child(list, i))) button->SetEnabled(false);
    }
    engine::Button* chosenButton = ButtonOf(chosen);
    if (chosenButton) StartRoutine(EnableButton(engine::Ref<engine::Button>(chosenButton), false, 0.0f));
    // The old choice is released before the new one is blocked, so picking the same wheel again
    // still ends with it blocked. activeSteering must change only after this lookup.
    engine::GameObject* previous = Child(list, activeSteering);
    SetShown(Child(previous, 1), false);
    if (engine::Button* button = ButtonOf(previous)) button->interactable = true;
    if (chosenButton) chosenButton->interactable = false;
    Squeeze(*chosen, *list);
    if (chosenButton) StartRoutine(EnableButton(engine::Ref<engine::Button>(chosenButton), false, 0.0f));
    activeSteering = index;
    // Reaches the shared profile at once but is not saved here; OnHidden does that.
    if (_player) _player->currentSteer = index + 1;
}

// Only swaps the two buttons: nothing is bought or charged here.
void pupMainMenu::OnBuy() {
    ShowButton(btnBuy.Get(), false);
    ShowButton(btnStart.Get(), true);
}

void pupMainMenu::OnPlay() {
    // The next panel is activated before this one hides, so one of the two is always up.
    SetShown(SelectLevel.Get(), true);
    Hide();
}

void pupMainMenu::OnSetting() {
    SetShown(Setting.Get(), true);
    Hide();
}

}  // namespace game
