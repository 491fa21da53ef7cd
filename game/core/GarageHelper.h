// The car and paint catalogues, built in code; every call builds new objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/CarModel.h"
#include "game/core/ColorItem.h"
#include "game/core/List.h"

namespace game {

class GarageHelper {
public:
    // The 10 cars in carId order.
    static List<std::shared_ptr<CarModel>> GetListCar();
    // Only car 1, of a new catalogue: what a new profile owns.
    static List<std::shared_ptr<CarModel>> GetListCarUnlocked();
    // The catalogue entry with this id; otherwise a new CarModel(1) (empty carSource, all 8 paints).
    static std::shared_ptr<CarModel> GetCarInfo(int32_t carId);
    // The 8 paints in colorId order.
    static std::vector<ColorItem> GetListColor();
    // A new list of the car's paint ids, in its order.
    static List<int32_t> GetListColorByCar(const CarModel& carModel);
    // The paint with this id; otherwise a new ColorItem(1), which is white (unlike catalogue paint 1).
    static ColorItem GetColor(int32_t id);
};

}  // namespace game
