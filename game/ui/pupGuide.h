// The help popup of a level: shows the help panel of the current level, and the last panel for every level
// without one of its own.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
class GameObject;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class pupGuide : public PopupBase {
public:
    // Entry i is the help panel of level i + 1; at least one entry.
    std::vector<engine::Ref<engine::GameObject>> GuideLevel;

    // Show and Hide are invokable by name, for the scene's buttons.
    pupGuide();
    static void DescribeFields(engine::FieldList<pupGuide>& fields);

    // The index of the panel shown for `level`: level − 1 while there is such a panel, else the last one;
    // -1 without panels.
    [[nodiscard]] static int PanelFor(int level, int panelCount);

protected:
    // With a profile, shows the current level's panel only; without one, none.
    void OnShown() override;
};

}  // namespace game
