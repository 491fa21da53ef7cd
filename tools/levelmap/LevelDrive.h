// A level laid out in an engine of its own, with a car on its start slot and the driving controls, and the
// autopilot driving it there on the real physics without rendering: what the level table and the benchmarks
// measure.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "game/planning/CarShape.h"

namespace engine {
class GameObject;
}
namespace game {
class Valtro_CarControllerV3;
class Valtro_MobileButtons;
}  // namespace game

namespace tools {

class LevelScene {
public:
    // Lays out "Data/Levels/Lv <number>" from the current data root; with `withCar`, places "Car/Car5" on its
    // start slot and adds the driving controls. `level` is null when the layout could not be loaded.
    LevelScene(int number, bool withCar);

    engine::Engine engine;
    engine::GameObject* level = nullptr;
    game::Valtro_CarControllerV3* car = nullptr;
    game::Valtro_MobileButtons* controls = nullptr;
    game::planning::CarShape shape;  // the largest of the ten cars, which every proof plans for
};

struct DriveResult {
    bool arrived = false;      // the autopilot parked in the armed slot
    double gameSeconds = 0.0;  // from the first plan to the end, game time
    double wallSeconds = 0.0;  // the same, wall-clock time
    double planSeconds = 0.0;  // the first plan alone, wall-clock time
    int replans = 0;
    int expansions = 0;  // of the first plan's search
    int hits = 0;        // counted by the level's obstacles on the way
};

// Lets the car settle, then plans from where it stands and drives until it parks, fails or `maxGameSeconds`
// pass. The scene must have been made with its car.
[[nodiscard]] DriveResult DriveLevel(LevelScene& scene, double maxGameSeconds = 180.0);

}  // namespace tools
