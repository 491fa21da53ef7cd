// A vertical mover: up and down forever (yoyo) from the start, or one way when asked; it can hold the car
// still while it carries it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

class MoveLoop : public engine::Component {
public:
    bool loop = false;     // move from the start and forever, there and back
    float endValue = 0.0f; // local height to move to
    float timer = 1.0f;    // seconds for one way

    // Its operations can be keyed in a PlatformAnimator on the same object ("Moving", "OnStartMove",
    // "OnCompleteMove").
    MoveLoop();

    // Once before the first frame: a looping mover starts.
    void Start() override;
    // Tweens the local height to endValue over `timer` seconds (looping in yoyo fashion when `loop`).
    void Moving();
    // The level holds the car still while the mover carries it.
    void OnStartMove();
    // Releases the car, and a car riding here as a direct child goes back to the top of the scene.
    void OnCompleteMove();

    static void DescribeFields(engine::FieldList<MoveLoop>& fields);
};

}  // namespace game
