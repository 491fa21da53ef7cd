// The pickup's spin.
#include "game/world/RotateObj.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

// Spins the object with an endless linear tween, where each restart at 360 degrees matches 0,
// until a trigger entry deactivates it.
void RotateObj::Start() {
    engine::Tweens::RotateLocal(GetTransform(), rot, 2.0f, engine::RotateMode::FastBeyond360)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetEase(engine::Ease::Linear);
}

void RotateObj::OnTriggerEnter(engine::Collider&) { GetGameObject().SetActive(false); }

}  // namespace game
