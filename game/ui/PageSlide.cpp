// The two-half page slide.
#include "game/ui/PageSlide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace game {

// Joins two tweens through the first one's completion callback. With the default distances, going
// forwards moves X from 0 to -2000, refills, jumps to 2000 and moves back to 0.
void PageSlide::Run(engine::Transform& container, bool isNext, std::function<void()> refill) const {
    engine::Tweens::Kill(container.GetGameObject());
    const float leaveTo = isNext ? targetOutX : originInX;
    const float enterFrom = isNext ? originInX : targetOutX;
    const float restX = originX;
    const float seconds = timeMove;
    // The callback holds a Ref and copied numbers, so neither the container nor this PageSlide has
    // to outlive the first half.
    engine::Ref<engine::GameObject> object = &container.GetGameObject();
    engine::Tweens::MoveLocalX(container, leaveTo, seconds).OnComplete([object, enterFrom, restX, seconds, refill] {
        engine::GameObject* target = object.Get();
        if (!target) return;
        if (refill) refill();
        target->GetTransform().SetLocalPosition({enterFrom, 0.0f, 0.0f});
        engine::Tweens::MoveLocalX(target->GetTransform(), restX, seconds);
    });
}

}  // namespace game
