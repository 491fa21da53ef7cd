// The system back key (Escape on desktop) in the garage: it closes the top open popup or panel, and with none
// open asks whether to quit.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class FieldList;
class GameObject;
}  // namespace engine

namespace game {

class GarageBackKey : public engine::Component {
public:
    // What the key closes, the topmost first: the first of them that is shown is closed by its own close
    // operation ("OnClose", or "BackMainMenu" for a panel that leads back to the main panel).
    std::vector<engine::Ref<engine::GameObject>> closable;
    // The quit question, shown when none of them is open.
    engine::Ref<engine::GameObject> quit;

    static void DescribeFields(engine::FieldList<GarageBackKey>& fields);

    void Update() override;
    // One press of the key.
    void Back();
};

}  // namespace game
