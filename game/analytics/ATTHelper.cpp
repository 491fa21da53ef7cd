// The tracking-authorisation step.
#include "game/analytics/ATTHelper.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

// Awake starts the one-frame routine only when the checkAtAwake field, exposed here under its own
// name, is true; otherwise DOCheckATT runs only if other code starts it.
void ATTHelper::DescribeFields(engine::FieldList<ATTHelper>& fields) {
    fields.Field("checkAtAwake", &ATTHelper::checkAtAwake);
}

void ATTHelper::Awake() {
    if (checkAtAwake) StartRoutine(DOCheckATT());
}

engine::Routine ATTHelper::DOCheckATT() { co_await engine::WaitForNextFrame(); }

}  // namespace game
