// The vertical mover's tween and its hold on the car.
#include "game/world/MoveLoop.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/PlayerTag.h"

namespace game {

// Moves its object vertically with a tween and can hold the car through the open level meanwhile.
// Start runs the move by itself only when looping; otherwise the three operations registered here
// by name are called from outside, such as by PlatformAnimator keys.
MoveLoop::MoveLoop() {
    RegisterInvokable("Moving", [this] { Moving(); });
    RegisterInvokable("OnStartMove", [this] { OnStartMove(); });
    RegisterInvokable("OnCompleteMove", [this] { OnCompleteMove(); });
}

void MoveLoop::Start() {
    if (loop) Moving();
}

void MoveLoop::Moving() {
    engine::Tween move = engine::Tweens::MoveLocalY(GetTransform(), endValue, timer);
    // Yoyo counts each way as one loop, so a timer of 3 gives a 6 second round trip.
    if (loop) move.SetLoops(-1, engine::LoopType::Yoyo);
}

void MoveLoop::OnStartMove() {
    if (WorldLevelLink* level = OpenLevel()) level->PauseCar(true);
}

void MoveLoop::OnCompleteMove() {
    if (WorldLevelLink* level = OpenLevel()) level->PauseCar(false);
    // Riders are gathered first because detaching shifts the child indices: releasing child 0
    // inside the loop would make the old child 1 be skipped.
    std::vector<engine::Transform*> riders;
    for (int i = 0; i < GetTransform().GetChildCount(); ++i) {
        engine::Transform* child = GetTransform().GetChild(i);
        if (child->GetGameObject().GetComponent<Valtro_CarControllerV3>()) riders.push_back(child);
    }
    for (engine::Transform* rider : riders) rider->SetParent(nullptr, true);
}

void MoveLoop::DescribeFields(engine::FieldList<MoveLoop>& f) {
    f.Field("loop", &MoveLoop::loop).Field("endValue", &MoveLoop::endValue).Field("timer", &MoveLoop::timer);
}

}  // namespace game
