// Numbering and arming a level's parking slots.
#include "game/world/ListFinishPoint.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace game {
namespace {

void ColourSlot(const engine::GameObject& slot, const engine::Color& colour) {
    if (auto* sprite = slot.GetComponentInParent<engine::SpriteRenderer>()) sprite->color = colour;
}

engine::Transform* Ancestor(engine::Transform& from, int generations) {
    engine::Transform* at = &from;
    for (int i = 0; i < generations && at; ++i) at = at->GetParent();
    return at;
}

}  // namespace

void ListFinishPoint::Start() {
    if (FinishPoints.empty()) return;
    Numbers.clear();
    SetupNumber();
    if (engine::GameObject* first = FinishPoints.front().Get()) ColourSlot(*first, kTargetColor);
}

void ListFinishPoint::SetupNumber() {
    for (const auto& entry : FinishPoints) {
        if (engine::GameObject* slot = entry.Get()) ColourSlot(*slot, kWaitingColor);
    }
    for (size_t i = 0; i < FinishPoints.size(); ++i) {
        engine::GameObject* slot = FinishPoints[i].Get();
        if (!slot) {
            engine::Log::Error(GetGameObject().name + ": slot " + std::to_string(i + 1) + " is missing");
            continue;
        }
        if (i == 0) ColourSlot(*slot, kTargetColor);
        // Only the first slot can ever complete the level.
        if (auto* box = slot->GetComponent<engine::BoxCollider>()) box->SetEnabled(i == 0);

        engine::Transform* marking = slot->GetTransform().GetParent();
        engine::Transform* holder = marking ? Ancestor(*marking, 2) : nullptr;
        if (!marking || !holder) {
            engine::Log::Error(slot->name + ": a slot sits three levels below the object that holds its number");
            continue;
        }
        engine::GameObject* number = engine::Resources::Instantiate("GameItem/Number/" + std::to_string(i + 1));
        if (!number) continue;  // the loader has named the missing marker
        number->GetTransform().SetLocalScale(glm::vec3(1.2f));
        number->GetTransform().SetParent(holder, true);
        number->GetTransform().SetPosition(marking->GetPosition() + glm::vec3(0.0f, 0.25f, 0.0f));
        Numbers.emplace_back(number);
    }
}

void ListFinishPoint::DescribeFields(engine::FieldList<ListFinishPoint>& f) { f.Field("FinishPoints", &ListFinishPoint::FinishPoints); }

}  // namespace game
