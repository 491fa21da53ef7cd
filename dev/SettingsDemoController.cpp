// Opening the demo's popup.
#include "dev/SettingsDemoController.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/pupSetting.h"

namespace dev {

// Exposes the popup reference as a scene field and shows that popup in Start, which does nothing
// when the reference is null.
void SettingsDemoController::DescribeFields(engine::FieldList<SettingsDemoController>& fields) {
    fields.Field("popup", &SettingsDemoController::popup);
}

void SettingsDemoController::Start() {
    if (game::pupSetting* shown = popup.Get()) shown->Show();
}

}  // namespace dev
