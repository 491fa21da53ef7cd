// Choosing the help panel.
#include "game/ui/pupGuide.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/GameController.h"

namespace game {

// Picks one help panel by the player's current level whenever the popup is shown and switches the
// others off.
pupGuide::pupGuide() {
    RegisterInvokable("Show", [this] { Show(); });
    RegisterInvokable("Hide", [this] { Hide(); });
}

void pupGuide::DescribeFields(engine::FieldList<pupGuide>& fields) { fields.Field("GuideLevel", &pupGuide::GuideLevel); }

// With 3 panels, level 2 gives index 1, while levels 0, 3 and 7 all give 2: a level below 1 lands
// on the last panel too.
int pupGuide::PanelFor(int level, int panelCount) {
    if (panelCount <= 0) return -1;
    if (level >= 1 && level <= panelCount) return level - 1;
    return panelCount - 1;
}

void pupGuide::OnShown() {
    const GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) return;
    const int count = static_cast<int>(GuideLevel.size());
    if (!VELMORA_ASSERT(count > 0, "the guide has no help panels")) return;
    const int shown = PanelFor(bootstrap->_player->currentLevel, count);
    for (int i = 0; i < count; ++i) {
        // An unset entry is skipped but still counted, so the index keeps matching the level.
        if (engine::GameObject* panel = GuideLevel[static_cast<size_t>(i)].Get()) panel->SetActive(i == shown);
    }
}

}  // namespace game
