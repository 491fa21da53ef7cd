// The garage's controller: the showroom car on its turntable, stepping through the catalogue, the swipe that turns
// the car (or, while the level selection is open, its pages), and the garage's start: time scale, banner, the
// start-game ad of a launch, the music and the canvas match for narrow screens.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/List.h"
#include "game/ui/SelectLevelGarageLink.h"

namespace engine {
template <typename T>
class FieldList;
class Button;
class CanvasScaler;
class GameObject;
}  // namespace engine

namespace game {

class CarColor;
class LogController;
struct CarModel;
struct PlayerModel;

class GarageController : public engine::Component, public SelectLevelGarageLink {
public:
    // Id of the car on show (car ids start at 1); within 1..totalCar once the garage has started.
    int32_t currentCarGarage = 1;
    int32_t totalCar = 0;
    // Scene objects, set in the scene file.
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> SelectLevel;
    engine::Ref<engine::GameObject> Claim;
    engine::Ref<engine::GameObject> SelectLanguage;
    // One child per catalogue car, in car-id order, each with a CarColor.
    engine::Ref<engine::GameObject> carModel;
    engine::Ref<engine::CanvasScaler> scaler;
    engine::Ref<engine::Button> btnPlay, btnBuyCar;
    std::shared_ptr<PlayerModel> _player;
    std::shared_ptr<CarModel> carItem;
    std::unique_ptr<LogController> _log;
    // The turntable the showroom cars stand on; the swipe turns it.
    engine::Ref<engine::GameObject> centerOfCar;
    glm::vec3 lastPos{0.0f};
    glm::vec3 firstPos{0.0f};
    glm::vec3 delta{0.0f};
    double timeTemp = 0.0;
    float timeSelectLevelTap = 0.5f;
    // Accumulated swipe angle in degrees; each garage visit starts from 0.
    float yPhaseTarget = 0.0f;
    // Degrees of turn per pixel of horizontal swipe.
    float xSensitivity = 0.1f;
    float ySensitivity = 0.1f;
    // True while horizontal swipes turn the level selection's pages instead of the car.
    bool isSelectLevel = false;

    // NextCar, PreCar and LoadCar are invokable by name, for the scene's buttons.
    GarageController();
    ~GarageController() override;
    static void DescribeFields(engine::FieldList<GarageController>& fields);

    // Lends the level selection its way to leave page mode.
    void Awake() override;
    // The garage's start (time scale, profile, panels, ads, music, canvas match), then ShowGarage.
    void Start() override;
    // The first touch's swipe, after the frame's updates, routines and tweens.
    void LateUpdate() override;
    // Stops every tween of the game without completing it and leaves page mode.
    void OnDestroy() override;

    engine::Routine ShowGarage();
    void NextCar();
    void PreCar();
    // Shows and paints car currentCarGarage; an owned car becomes the current car (and the profile is saved).
    void LoadCar();
    // Paints the car on show with this colour id (an id outside the catalogue paints colour 1).
    void LoadCarColor(int32_t colorId);
    // The colour ids the car on show offers, ascending.
    [[nodiscard]] List<int32_t> GetListCarColor() const;
    // Swipes turn level pages from 0.5 seconds from now.
    void ChangedSelectLevel();
    void ChangedIsSelectLevel();
    void SetSelectLevel(bool selectLevel) override { isSelectLevel = selectLevel; }

    // The canvas match for a screen of this size: 0 (match the width) below a ratio of 1.7, else `sceneValue`.
    [[nodiscard]] static float CanvasMatchFor(int width, int height, float sceneValue);

private:
    [[nodiscard]] CarColor* ShowroomCar(int32_t carId) const;
    engine::Routine TurnPage(bool previous);
};

}  // namespace game
