// The car record's constructor.
#include "game/core/CarModel.h"

#include "game/core/GarageHelper.h"

namespace game {

CarModel::CarModel(int32_t _carId) : carId(_carId) {
    for (const ColorItem& item : GarageHelper::GetListColor()) {
        color.Add(item.colorId);
    }
}

}  // namespace game
