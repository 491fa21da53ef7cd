// The object that groups a level's parking slots: colours them, arms only the first and puts a number marker
// on each, so the numbers 2 and up only mark the way. The armed slot differs from the others in the shape of
// its marking as well as in colour, so a player who cannot tell green from yellow still sees the target.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Texture;
}

namespace game {

class ListFinishPoint : public engine::Component {
public:
    static constexpr engine::Color kWaitingColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color kTargetColor{0.0f, 1.0f, 0.0f, 1.0f};

    // The slots in play order: each carries a box collider and a FinishPoint; its parent is the slot's
    // marking, and the marking's grandparent holds the number markers.
    std::vector<engine::Ref<engine::GameObject>> FinishPoints;
    // The markers made at start, in slot order.
    std::vector<engine::Ref<engine::GameObject>> Numbers;
    // The marking pictures of the armed slot and of the others; unset: each slot keeps its own picture.
    std::shared_ptr<engine::Texture> armedMarking;
    std::shared_ptr<engine::Texture> waitingMarking;

    // Once before the first frame: nothing at all without slots; else numbers and arms them.
    void Start() override;
    // Colours every slot yellow and the first green, enables only the first slot's box collider, and places
    // marker "GameItem/Number/<i+1>" over each slot's marking.
    void SetupNumber();
    // Makes slot `index` the one that completes the level: green, with the armed marking and its box collider
    // enabled; every other slot yellow, with the waiting marking and its collider disabled.
    void ArmSlot(size_t index);
    // The slot that completes the level, or -1 when there is none.
    [[nodiscard]] int ArmedSlot() const { return armed; }

    static void DescribeFields(engine::FieldList<ListFinishPoint>& fields);

private:
    int armed = -1;
};

}  // namespace game
