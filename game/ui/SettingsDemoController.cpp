// Opening the demo's popup.
#include "game/ui/SettingsDemoController.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/pupSetting.h"

namespace game {

// Shows the referenced popup as soon as the scene starts, without waiting for a button; an unset
// reference shows nothing.
void SettingsDemoController::DescribeFields(engine::FieldList<SettingsDemoController>& fields) {
    fields.Field("popup", &SettingsDemoController::popup);
}

void SettingsDemoController::Start() {
    if (pupSetting* shown = popup.Get()) shown->Show();
}

}  // namespace game
