// The garage's own texts by key ("garage.*"), in the player's language.
#pragma once

#include <string>
#include <string_view>

namespace game {

class GarageText {
public:
    // The text of `key`; the key itself when it has none.
    [[nodiscard]] static std::string Get(std::string_view key);
};

}  // namespace game
