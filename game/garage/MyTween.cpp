// The four interface animations.
#include "game/garage/MyTween.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

// Plays one of four tween animations, picked by selectTween, on an object or its children.
// PlayAnimation is the way in, from Start or by name, and it leads to two shared steps: JumpStep
// moves an item and SqueezeStep scales it. The children's jump runs as a routine because it waits
// first; the other three start their tweens at once.
void DebugTime(const char* label) {
    engine::Log::Write(engine::LogLevel::Debug, std::string(label) + std::to_string(engine::Time::CurrentTime()));
}

}  // namespace

MyTween::MyTween() { RegisterInvokable("PlayAnimation", [this] { PlayAnimation(); }); }

void MyTween::DescribeFields(engine::FieldList<MyTween>& f) {
    f.Field("selectTween", &MyTween::selectTween)
        .Field("jumpPower", &MyTween::jumpPower)
        .Field("timeDelay", &MyTween::timeDelay)
        .Field("_childTween", &MyTween::_childTween)
        .Field("isPlayWhenActive", &MyTween::isPlayWhenActive);
}

void MyTween::Start() {
    if (isPlayWhenActive) PlayAnimation();
}

void MyTween::JumpStep(engine::Transform& item, float delay) const {
    // The jump also ends at zero, so an item that rests anywhere else in its parent would be moved
    // there.
    item.SetLocalPosition(glm::vec3(0.0f));
    engine::Tweens::JumpLocal(item, glm::vec3(0.0f), jumpPower, 1, timeDelay).SetDelay(delay);
}

void MyTween::SqueezeStep(engine::Transform& item, int32_t child, float duration) {
    engine::Transform* target = &item;
    if (child >= 0) {
        if (child >= item.GetChildCount()) return;
        target = item.GetChild(child);
    }
    const engine::Ref<engine::GameObject> object(&target->GetGameObject());
    engine::Tweens::Scale(*target, 0.3f, duration).OnComplete([object, duration] {
        // The object may be gone when the shrink ends; then nothing springs back.
        if (engine::GameObject* live = object.Get()) {
            engine::Tweens::Scale(live->GetTransform(), 1.0f, duration).SetEase(engine::Ease::InBounce);
        }
    });
}

engine::Routine MyTween::ChildJumps() {
    DebugTime("Time 1: ");
    co_await engine::WaitForSeconds(2.0);
    DebugTime("Time 1-1: ");
    engine::Transform& self = GetTransform();
    for (int i = 0; i < self.GetChildCount(); ++i) {
        DebugTime("Time 3: ");
        engine::Transform* child = self.GetChild(i);
        if (child->GetChildCount() == 0) continue;
        // With timeDelay 0.6 the jumps start 0, 0.2 and 0.4 seconds after the wait; a skipped
        // child still uses up its slot.
        JumpStep(*child->GetChild(0), timeDelay / 3.0f * static_cast<float>(i));
    }
}

void MyTween::PlayAnimation() {
    engine::Transform& self = GetTransform();
    switch (selectTween) {
    case SELECTTWEEN::CHILDJUMP:
        StartRoutine(ChildJumps());
        break;
    case SELECTTWEEN::CHILDSCALE:
        for (int i = 0; i < self.GetChildCount(); ++i) {
            // Here the duration is staggered, not the start: with timeDelay 0.6 the shrinks take
            // 0.2, 0.4 and 0.6 seconds. The + 1 keeps the first from lasting zero seconds.
            SqueezeStep(*self.GetChild(i), 0, timeDelay / 3.0f * static_cast<float>(i + 1));
        }
        break;
    case SELECTTWEEN::JUMP:
        if (_childTween < 0) {
            JumpStep(self, timeDelay / 3.0f);
        } else if (_childTween < self.GetChildCount()) {
            JumpStep(*self.GetChild(_childTween), timeDelay / 3.0f);
        }
        break;
    case SELECTTWEEN::SCALE:
        SqueezeStep(self, _childTween, 0.2f);
        break;
    }
}

}  // namespace game
