// The sideways slide of a page container between two pages: the old page leaves to one side, the page is
// refilled, and the new one enters from the other side. Shared by the level selection and the page panel.
#pragma once

#include <functional>

namespace engine {
class Transform;
}

namespace game {

struct PageSlide {
    // Local X of the container: out to the left, at rest, and in from the right.
    float targetOutX = -2000.0f;
    float originX = 0.0f;
    float originInX = 2000.0f;
    // Seconds for each half of the slide.
    float timeMove = 0.5f;

    // Going forwards (`isNext`) the page leaves to the left and the new one comes in from the right; backwards
    // the other way round. `refill` runs between the halves, while the container is off screen. A slide still
    // running on the container is stopped first, so the latest click decides where it ends.
    void Run(engine::Transform& container, bool isNext, std::function<void()> refill) const;
};

}  // namespace game
