// The showroom: which car stands on the turntable, in which paint, and how the swipe turns it.
#include "game/garage/GarageController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ads/AdsController.h"
#include "game/analytics/LogController.h"
#include "game/audio/AudioController.h"
#include "game/core/CarModel.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/garage/CarColor.h"
#include "game/garage/CarModify.h"
#include "game/garage/GarageCalls.h"

namespace game {

// Keeps the car on show, its paint and the turntable's angle in step with the profile and the
// player's swipes. Start settles which car to show; LoadCar, which also runs on every change of
// car and when CarModify closes a list, shows that model, picks an allowed paint and tells
// CarModify whether the car is owned. LateUpdate turns a drag into a turn of the car or a change
// of level page, depending on isSelectLevel. The id in currentCarGarage, counted from 1, ties
// these steps together and is read by CarModify as well.
GarageController::GarageController() {
    RegisterInvokable("NextCar", [this] { NextCar(); });
    RegisterInvokable("PreCar", [this] { PreCar(); });
    RegisterInvokable("LoadCar", [this] { LoadCar(); });
    RegisterInvokable("ChangedIsSelectLevel", [this] { ChangedIsSelectLevel(); });
}

GarageController::~GarageController() = default;

void GarageController::DescribeFields(engine::FieldList<GarageController>& f) {
    f.Field("currentCarGarage", &GarageController::currentCarGarage)
        .Field("MainMenu", &GarageController::MainMenu)
        .Field("SelectLevel", &GarageController::SelectLevel)
        .Field("Claim", &GarageController::Claim)
        .Field("SelectLanguage", &GarageController::SelectLanguage)
        .Field("carModel", &GarageController::carModel)
        .Field("scaler", &GarageController::scaler)
        .Field("btnPlay", &GarageController::btnPlay)
        .Field("btnBuyCar", &GarageController::btnBuyCar)
        .Field("centerOfCar", &GarageController::centerOfCar)
        .Field("timeSelectLevelTap", &GarageController::timeSelectLevelTap)
        .Field("xSensitivity", &GarageController::xSensitivity)
        .Field("ySensitivity", &GarageController::ySensitivity);
}

// Paired with the Withdraw in OnDestroy, so the link does not keep pointing at a destroyed
// controller.
void GarageController::Awake() { engine::Link<SelectLevelGarageLink>::Provide(this, this); }

float GarageController::CanvasMatchFor(int width, int height, float sceneValue) {
    // Screens narrower than 1.7 to 1 get 0: 1024 by 768 is 1.33 and gives 0, 1920 by 1080 is 1.78
    // and keeps the scene's value. The height check avoids a division by zero.
    if (height <= 0) return sceneValue;
    return static_cast<float>(width) / static_cast<float>(height) < 1.7f ? 0.0f : sceneValue;
}

void GarageController::Start() {
    engine::Time::SetTimeScale(1.0f);
    _log = std::make_unique<LogController>();
    // Must be known before the profile's car is checked against it below, and before NextCar and
    // PreCar wrap around.
    totalCar = GarageHelper::GetListCar().Count();
    if (GameController* bootstrap = GameController::Instance()) {
        _player = bootstrap->_player;
        if (_player) {
            currentCarGarage = _player->currentCar;
            if (currentCarGarage < 1 || currentCarGarage > totalCar) {
                engine::Log::Warning("[GarageController] the profile's car " + std::to_string(currentCarGarage) +
                                     " is not in the catalogue; showing car 1");
                currentCarGarage = 1;
            }
            // Without its language popup in the scene the garage shows its menu, never an empty screen.
            const bool showMenu = _player->chooseLang || !SelectLanguage;
            if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(showMenu);
            if (engine::GameObject* language = SelectLanguage.Get()) language->SetActive(!showMenu);
        }
        if (AdsController* ads = AdsController::Instance()) {
            ads->DisplayBanner(true);
            if (bootstrap->firstLogin) ads->ShowStartGameAds();
        }
        // Cleared whether or not an ads controller exists, so coming back to the garage does not
        // count as a first login again.
        bootstrap->firstLogin = false;
    }
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlayMusic(audio->bgMainMenu);
        audio->Play(audio->garageStart);
    }
    if (engine::CanvasScaler* canvas = scaler.Get()) {
        canvas->matchWidthOrHeight =
            CanvasMatchFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight(), canvas->matchWidthOrHeight);
    }
    // Comes last because LoadCar depends on the profile and the car id settled above.
    StartRoutine(ShowGarage());
}

engine::Routine GarageController::ShowGarage() {
    LoadCar();
    co_await engine::WaitForEndOfFrame();
}

void GarageController::NextCar() {
    if (AudioController* audio = AudioController::Instance()) audio->Play(audio->clickSound);
    // Wraps at the end: with eight cars, 8 is followed by 1.
    currentCarGarage = currentCarGarage < totalCar ? currentCarGarage + 1 : 1;
    LoadCar();
}

void GarageController::PreCar() {
    if (AudioController* audio = AudioController::Instance()) audio->Play(audio->clickSound);
    // Wraps the other way: car 1 leads to the last one.
    currentCarGarage = currentCarGarage < 2 ? totalCar : currentCarGarage - 1;
    LoadCar();
}

// Relies on the models standing under carModel in catalogue order, car 1 as child 0. An id outside
// the children gives null, which callers treat as a car without paints.
CarColor* GarageController::ShowroomCar(int32_t carId) const {
    const engine::GameObject* cars = carModel.Get();
    if (!cars || carId < 1 || carId > cars->GetTransform().GetChildCount()) return nullptr;
    return cars->GetTransform().GetChild(carId - 1)->GetGameObject().GetComponent<CarColor>();
}

void GarageController::LoadCar() {
    carItem = GarageHelper::GetCarInfo(currentCarGarage);
    if (engine::GameObject* cars = carModel.Get()) {
        for (int i = 0; i < cars->GetTransform().GetChildCount(); ++i) {
            engine::GameObject& car = cars->GetTransform().GetChild(i)->GetGameObject();
            const bool shown = i + 1 == carItem->carId;
            car.SetActive(shown);
            if (!shown) continue;
            const CarColor* paint = car.GetComponent<CarColor>();
            const List<int32_t> offered = paint ? paint->GetListCarColor() : List<int32_t>();
            // The profile's paint is kept only if this car offers it and the player unlocked it.
            // With colour 4 in the profile and a car that offers 1 to 3 with base 2, the profile
            // is set to 2.
            if (_player && offered.Contains(_player->currentColor) && _player->colorUnlocked.Contains(_player->currentColor)) {
                LoadCarColor(_player->currentColor);
            } else {
                if (_player) _player->currentColor = carItem->baseColor;
                LoadCarColor(carItem->baseColor);
            }
        }
    }
    // Without a profile only car 1 counts as owned, so the garage can still offer play.
    const bool owned = _player ? _player->HasCar(currentCarGarage) : currentCarGarage == 1;
    if (owned && _player) {
        // Only an owned car becomes the profile's current one; browsing past others leaves that
        // choice alone and saves nothing.
        _player->currentCar = currentCarGarage;
        Utility::SaveGameData(*_player);
    }
    if (engine::GameObject* menu = MainMenu.Get()) {
        // Told last, so the buttons and the car counter describe the car now standing there.
        if (auto* modify = menu->GetComponent<CarModify>()) modify->ShowStart(owned);
    }
}

void GarageController::LoadCarColor(int32_t colorId) {
    const ColorItem entry = GarageHelper::GetColor(colorId);
    // Paints the model of currentCarGarage and leaves the profile alone, which lets CarModify use
    // it for previews. A colour the car does not offer is refused by SetCarColor.
    if (CarColor* paint = ShowroomCar(currentCarGarage)) paint->SetCarColor(entry.colorId);
}

List<int32_t> GarageController::GetListCarColor() const {
    const CarColor* paint = ShowroomCar(currentCarGarage);
    return paint ? paint->GetListCarColor() : List<int32_t>();
}

// Invoke finds the operation by the name registered in the constructor. Until the half second is
// over, drags still turn the car.
void GarageController::ChangedSelectLevel() { Invoke("ChangedIsSelectLevel", 0.5f); }

void GarageController::ChangedIsSelectLevel() { isSelectLevel = true; }

void GarageController::LateUpdate() {
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        const glm::vec3 at(touch.position.x, touch.position.y, 0.0f);
        if (touch.phase == engine::TouchPhase::Began) {
            // Where the drag began stays fixed, while lastPos follows the finger: the first gives
            // the direction of a page swipe, the second the movement per step.
            firstPos = at;
            lastPos = at;
        } else if (touch.phase == engine::TouchPhase::Moved) {
            delta = at - lastPos;
            lastPos = at;
        }
    }
    // Compares the squared length, so movement shorter than 0.00001 counts as none.
    if (glm::dot(delta, delta) < 1e-10f) return;
    if (isSelectLevel) {
        const double now = engine::Time::CurrentTime();
        // Direction comes from the whole drag: from x 100 to x 300 asks for the previous page, the
        // reverse for the next. The time check spaces page turns by timeSelectLevelTap.
        if (firstPos.x < lastPos.x && now > timeTemp + timeSelectLevelTap) StartRoutine(TurnPage(true));
        if (firstPos.x > lastPos.x && now > timeTemp + timeSelectLevelTap) StartRoutine(TurnPage(false));
    } else if (engine::GameObject* pivot = centerOfCar.Get()) {
        // The angle is summed here and not read back from the pivot, which may still be turning
        // towards an earlier target. The minus sign here and the one below cancel out: a delta of
        // 10 at sensitivity 0.2 turns the target by +2 degrees.
        yPhaseTarget -= delta.x * xSensitivity;
        // A pure turn about the vertical axis: the turntable never tilts.
        const glm::quat target = glm::angleAxis(glm::radians(-yPhaseTarget), glm::vec3(0.0f, 1.0f, 0.0f));
        engine::Tweens::RotateQuaternion(pivot->GetTransform(), target, 2.0f);
    }
    // Used up once applied; otherwise a finger held still or lifted would repeat the last movement
    // every frame.
    delta = glm::vec3(0.0f);
}

engine::Routine GarageController::TurnPage(bool previous) {
    co_await engine::WaitForSeconds(0.0);
    GarageCalls::Call(SelectLevel.Get(), previous ? "OnPreLevelClick" : "OnNextLevelClick");
    // Taken after the page call, so the pause before another turn counts from the turn itself and
    // not from the swipe.
    timeTemp = engine::Time::CurrentTime();
}

void GarageController::OnDestroy() {
    engine::Link<SelectLevelGarageLink>::Withdraw(this);
    // Not limited to the turntable: every running tween stops, including one still turning the
    // car.
    engine::Tweens::KillAll(false);
    isSelectLevel = false;
}

}  // namespace game
