// The object that groups a level's parking slots: colours them, arms only the first and puts a number marker
// on each, so the numbers 2 and up only mark the way.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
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

    // Once before the first frame: nothing at all without slots; else numbers and arms them.
    void Start() override;
    // Colours every slot yellow and the first green, enables only the first slot's box collider, and places
    // marker "GameItem/Number/<i+1>" over each slot's marking.
    void SetupNumber();

    static void DescribeFields(engine::FieldList<ListFinishPoint>& fields);
};

}  // namespace game
