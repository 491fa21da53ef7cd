// One finger on the screen (or the mouse acting as one) as the input step reports it for the current frame.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    // Small and stable while the finger is down: the lowest number no other finger holds (0, 1, 2...).
    // The mouse always has Input::kMouseFingerId.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Screen pixels, origin at the bottom left, y up.
    glm::vec2 position{0.0f};
    // Movement since the previous frame (zero in the frame the touch began).
    glm::vec2 deltaPosition{0.0f};
    // Where the finger went down.
    glm::vec2 startPosition{0.0f};
};

}  // namespace engine
