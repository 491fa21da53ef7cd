// The steady turn.
#include "game/world/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Reads the world angles once, then adds yaw to its own copy and writes that back.
void Rotate::Start() { angle = GetTransform().GetEulerAngles(); }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * engine::Time::DeltaTime();
    GetTransform().SetEulerAngles(angle);
}

}  // namespace game
