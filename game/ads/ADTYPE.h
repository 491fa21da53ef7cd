// What a rewarded ad is asked for; the asking screen holds the value, the ad controller does not.
#pragma once

namespace game {

enum class ADTYPE { NONE = 0, SKIP_LEVEL = 1, REVIVE = 2, CLAIM_CAR = 3, CLAIM_COLOR = 4, CLAIM_STEER = 5 };

}  // namespace game
