// The popups that LocalConfig's registry names.
#pragma once

#include <cstdint>

namespace game {

enum class popup : int32_t { None = 0, Loading = 1, Shop = 2, Claim = 3, IAP = 4 };

}  // namespace game
