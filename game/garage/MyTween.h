// A reusable interface animation on an object or its children: a staggered jump or squeeze of the children, or a
// single jump or squeeze; played once before the object's first frame, or when PlayAnimation() is called.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class FieldList;
class Transform;
}  // namespace engine

namespace game {

enum class SELECTTWEEN : int32_t { CHILDJUMP = 0, CHILDSCALE = 1, JUMP = 2, SCALE = 3 };

class MyTween : public engine::Component {
public:
    SELECTTWEEN selectTween = SELECTTWEEN::CHILDJUMP;
    // Jump height in local units.
    float jumpPower = 0.0f;
    // Jump duration and the base step of the staggering, in seconds.
    float timeDelay = 0.5f;
    // JUMP and SCALE: the child to animate; negative animates the object itself.
    int32_t _childTween = -1;
    bool isPlayWhenActive = false;

    // PlayAnimation is invokable by name, for buttons.
    MyTween();
    static void DescribeFields(engine::FieldList<MyTween>& fields);

    void Start() override;
    void PlayAnimation();

private:
    // Back to (0, 0, 0), then a jump in place after `delay` seconds.
    void JumpStep(engine::Transform& item, float delay) const;
    // The item's child `child` (the item itself when negative) squeezes to 0.3 over `duration` and springs back.
    static void SqueezeStep(engine::Transform& item, int32_t child, float duration);
    engine::Routine ChildJumps();
};

}  // namespace game
