// A paint colour of the catalogue.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"

namespace game {

struct ColorItem {
    int32_t colorId = 1;
    float gold = 20000.0f;
    float money = 20.0f;
    engine::Color color = engine::Color::White();

    explicit ColorItem(int32_t id) : colorId(id) {}

    bool operator==(const ColorItem&) const = default;
};

}  // namespace game
