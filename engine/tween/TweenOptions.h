// Small enumerations shared by the tween handle, the tween kinds and the static front.
#pragma once

#include <cstdint>

namespace engine {

// How a tween with several loops plays each one after the first.
enum class LoopType : std::uint8_t {
    Restart,      // from the start value again
    Yoyo,         // every second loop plays backwards, so two loops go there and back
    Incremental,  // each loop starts where the last ended (values and positions; others restart)
};

// How an Euler-angle rotation tween turns.
enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way per axis: a target of 360 from 0 does not turn at all
    FastBeyond360,  // the angles as given: 0 to 360 is one full turn
};

}  // namespace engine
