// A car of the catalogue (and, copied, of the player's garage): its resource, paints and ratings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/List.h"

namespace game {

// Strings are .NET strings: text or null, and a stored null stays null. The stored fields: ProfileFields.h.
struct CarModel {
    int32_t carId = 1;
    int32_t price = 0;
    int32_t key = 0;
    std::optional<std::string> thumbnail;  // null
    std::optional<std::string> carName = std::string();
    std::optional<std::string> carSource = std::string();  // a level loads "Car/" followed by this name
    float mass = 800.0f;
    float bonusPassLevel = 0.0f;
    float engine = 70.0f;
    float brake = 70.0f;
    float steering = 50.0f;
    std::optional<std::string> carThumb = std::string();
    std::optional<List<std::optional<std::string>>> carDes;  // null
    List<int32_t> color;                      // the paints this car can take
    int32_t baseColor = 1;                    // its own paint; always one of `color`

    // `color` lists every colour of the catalogue, in catalogue order.
    explicit CarModel(int32_t _carId);

    bool operator==(const CarModel&) const = default;
};

}  // namespace game
