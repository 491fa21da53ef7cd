// The garage's texts.
#include "game/garage/GarageText.h"

#include <array>
#include <utility>

namespace game {

// Finds a text by its key in a small fixed table, scanning from the first entry, and falls back to
// the key.
std::string GarageText::Get(std::string_view key) {
    // Built once, on the first call; the views point at string literals, which live for the whole
    // run.
    static const std::array<std::pair<std::string_view, std::string_view>, 6> english = {{
        {"garage.locked.car", "Locked car: watch a video to get it"},
        {"garage.locked.color", "Locked paint: watch a video to unlock it"},
        {"garage.locked.steer", "Locked wheel: watch a video to unlock it"},
        {"garage.claim.car", "PURCHASE CAR SUCCESS!"},
        {"garage.claim.color", "PURCHASE COLOR SUCCESS!"},
        {"garage.claim.steer", "PURCHASE VOLANT SUCCESS!"},
    }};
    for (const auto& [name, text] : english) {
        if (name == key) return std::string(text);
    }
    return std::string(key);
}

}  // namespace game
