// The guard's log line.
#include "engine/core/CallSafely.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Builds the texts of the guard's error line; CallSafely reaches both functions only after a
// throw, so a call that succeeds pays nothing for them.
void LogCallFailure(std::string_view what, std::string_view reason) {
    Log::Error(std::string(what) + " failed: " + std::string(reason));
}

std::string DescribeMoment(const Component& component, std::string_view moment) {
    return std::string(moment) + " of " + component.GetTypeName() + " on '" + component.GetGameObject().name + "'";
}

}  // namespace engine
