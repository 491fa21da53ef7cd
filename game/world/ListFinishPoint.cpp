// Numbering and arming a level's parking slots.
#include "game/world/ListFinishPoint.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace game {
namespace {

// Colours the slot's marking and, when a picture is given, gives it that shape.
void MarkSlot(const engine::GameObject& slot, const engine::Color& colour,
              const std::shared_ptr<engine::Texture>& picture = nullptr) {
    // The sprite is looked up from the slot through its parents, since the marking sits above the
    // slot object.
    auto* sprite = slot.GetComponentInParent<engine::SpriteRenderer>();
    if (!sprite) return;
    sprite->color = colour;
    // Without a picture the sprite keeps the one it has and only its colour changes.
    if (picture) sprite->sprite = picture;
}

// Climbs one parent per generation and gives null when the chain ends early; 0 generations gives
// the starting transform itself.
engine::Transform* Ancestor(engine::Transform& from, int generations) {
    engine::Transform* at = &from;
    for (int i = 0; i < generations && at; ++i) at = at->GetParent();
    return at;
}

}  // namespace

void ListFinishPoint::Start() {
    if (FinishPoints.empty()) return;
    // Empties the list so that it holds only the markers made by the SetupNumber call below.
    Numbers.clear();
    SetupNumber();
    if (engine::GameObject* first = FinishPoints.front().Get()) MarkSlot(*first, kTargetColor, armedMarking);
}

void ListFinishPoint::ArmSlot(size_t index) {
    // An index past the end disarms everything: with 3 slots, ArmSlot(3) sets armed to -1, which
    // no slot index equals, so all three turn yellow and their colliders go off.
    armed = index < FinishPoints.size() ? static_cast<int>(index) : -1;
    for (size_t i = 0; i < FinishPoints.size(); ++i) {
        engine::GameObject* slot = FinishPoints[i].Get();
        if (!slot) continue;
        const bool target = static_cast<int>(i) == armed;
        MarkSlot(*slot, target ? kTargetColor : kWaitingColor, target ? armedMarking : waitingMarking);
        // The collider is the real switch, since a slot with its box disabled cannot detect the
        // car; the colour only shows it.
        if (auto* box = slot->GetComponent<engine::BoxCollider>()) box->SetEnabled(target);
    }
}

void ListFinishPoint::SetupNumber() {
    // Only the first slot can complete the level until another is armed.
    ArmSlot(0);
    for (size_t i = 0; i < FinishPoints.size(); ++i) {
        engine::GameObject* slot = FinishPoints[i].Get();
        // A gap is logged and skipped but still uses up its number: if the second of three slots
        // is missing, the others still get 1 and 3.
        if (!slot) {
            engine::Log::Error(GetGameObject().name + ": slot " + std::to_string(i + 1) + " is missing");
            continue;
        }
        engine::Transform* marking = slot->GetTransform().GetParent();
        // Two levels above the marking is three above the slot. Ancestor gives null when the
        // hierarchy is too shallow, and the slot then goes without a marker.
        engine::Transform* holder = marking ? Ancestor(*marking, 2) : nullptr;
        if (!marking || !holder) {
            engine::Log::Error(slot->name + ": a slot sits three levels below the object that holds its number");
            continue;
        }
        engine::GameObject* number = engine::Resources::Instantiate("GameItem/Number/" + std::to_string(i + 1));
        if (!number) continue;  // the loader has named the missing marker
        number->GetTransform().SetLocalScale(glm::vec3(1.2f));
        // Keeps the world placement while reparenting, so the scale set just before is not
        // multiplied by the holder's own.
        number->GetTransform().SetParent(holder, true);
        // Set in world space after parenting: a marking at height 0.1 gets its number at 0.35.
        number->GetTransform().SetPosition(marking->GetPosition() + glm::vec3(0.0f, 0.25f, 0.0f));
        Numbers.emplace_back(number);
    }
}

void ListFinishPoint::DescribeFields(engine::FieldList<ListFinishPoint>& f) {
    f.Field("FinishPoints", &ListFinishPoint::FinishPoints)
        .Field("armedMarking", &ListFinishPoint::armedMarking)
        .Field("waitingMarking", &ListFinishPoint::waitingMarking);
}

}  // namespace game
