// The catalogue tables of cars and paints.
#include "game/core/GarageHelper.h"

#include <string>
#include <utility>

namespace game {
namespace {

// Builds the car and paint catalogues from constant tables on each call, so callers may change
// what they get without touching a shared copy. Cars go from a row through MakeCar, whose CarModel
// constructor itself asks for the paint list. Lookups by id build a whole catalogue and scan it.
struct CarRow {
    int32_t carId;
    int32_t price;
    float steering;
    float engine;
    float brake;
    int32_t baseColor;
    std::vector<int32_t> colors;
};

std::shared_ptr<CarModel> MakeCar(const CarRow& row) {
    auto car = std::make_shared<CarModel>(row.carId);
    // The name follows from the id: car 3 becomes "Car3". Fields without a column, such as mass,
    // keep CarModel's defaults.
    car->carSource = "Car" + std::to_string(row.carId);
    car->price = row.price;
    car->steering = row.steering;
    car->engine = row.engine;
    car->brake = row.brake;
    car->baseColor = row.baseColor;
    // The constructor has already added all 8 paints. Clearing that list would keep its change
    // count, which List compares and a save stores; a new list with 7 paints ends at version 7 and
    // capacity 8, and one with a single paint at version 1 and capacity 4.
    List<int32_t> colors;  // a new list, as by a collection initializer
    for (const int32_t id : row.colors) colors.Add(id);
    car->color = std::move(colors);
    return car;
}

}  // namespace

List<std::shared_ptr<CarModel>> GarageHelper::GetListCar() {
    // Columns follow CarRow, with steering before engine and brake: car 8 has steering 90, engine
    // 75 and brake 85. Each baseColor must also appear in its row's paints, and car 1 must stay
    // first because GetListCarUnlocked takes index 0.
    const CarRow rows[] = {
        {1, 0, 70, 50, 55, 6, {2, 3, 4, 5, 6, 7, 8}},     {2, 5000, 60, 60, 50, 8, {1, 2, 3, 4, 5, 6, 8}},
        {3, 7000, 60, 50, 60, 7, {2, 3, 4, 5, 6, 7, 8}},  {4, 10000, 60, 60, 60, 1, {1}},
        {5, 15000, 70, 50, 50, 3, {2, 3, 4, 5, 6, 7, 8}}, {6, 20000, 60, 60, 80, 8, {1, 2, 3, 4, 5, 6, 8}},
        {7, 25000, 60, 80, 60, 2, {2, 3, 4, 5, 6, 7, 8}}, {8, 30000, 90, 75, 85, 4, {4}},
        {9, 40000, 75, 90, 85, 1, {1, 2, 3, 4, 5, 6, 8}}, {10, 50000, 86, 68, 86, 6, {2, 3, 4, 5, 6, 7, 8}},
    };
    List<std::shared_ptr<CarModel>> cars;
    for (const CarRow& row : rows) {
        cars.Add(MakeCar(row));
    }
    return cars;
}

List<std::shared_ptr<CarModel>> GarageHelper::GetListCarUnlocked() {
    List<std::shared_ptr<CarModel>> owned;
    owned.Add(GetListCar()[0]);
    return owned;
}

std::shared_ptr<CarModel> GarageHelper::GetCarInfo(int32_t carId) {
    for (const auto& car : GetListCar()) {
        if (car->carId == carId) return car;
    }
    return std::make_shared<CarModel>(1);
}

// CarModel's constructor calls this, so making a car in here would recurse without end.
std::vector<ColorItem> GarageHelper::GetListColor() {
    struct Row {
        int32_t id;
        float r, g, b;
    };
    // Channels run from 0 to 1, so byte values are divided by 255: 203 becomes about 0.796.
    const Row rows[] = {{1, 0, 0, 0},
                        {2, 0, 0, 1},
                        {3, 0, 1, 0},
                        {4, 203.0f / 255.0f, 72.0f / 255.0f, 20.0f / 255.0f},
                        {5, 128.0f / 255.0f, 0, 128.0f / 255.0f},
                        {6, 1, 0, 0},
                        {7, 1, 1, 1},
                        {8, 1, 235.0f / 255.0f, 4.0f / 255.0f}};
    std::vector<ColorItem> colors;
    for (const Row& row : rows) {
        ColorItem item(row.id);
        item.color = {row.r, row.g, row.b, 1.0f};
        colors.push_back(item);
    }
    return colors;
}

List<int32_t> GarageHelper::GetListColorByCar(const CarModel& carModel) {
    List<int32_t> ids;
    for (const int32_t id : carModel.color) {
        ids.Add(id);
    }
    return ids;
}

ColorItem GarageHelper::GetColor(int32_t id) {
    for (const ColorItem& item : GetListColor()) {
        if (item.colorId == id) return item;
    }
    return ColorItem(1);
}

}  // namespace game
