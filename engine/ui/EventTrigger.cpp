// Event triggers.
#include "engine/ui/EventTrigger.h"

namespace engine {

// Gives each moment its own listener list, indexed by the enum value; the highest is 14, hence 15
// slots. An id must be removed under the type it was added with.
int EventTrigger::Add(Type type, std::function<void(PointerEventData&)> callback) {
    UiEvent<PointerEventData&>& event = events[static_cast<size_t>(type)];
    event.name = "EventTrigger";
    return event.AddListener(std::move(callback));
}

void EventTrigger::Remove(Type type, int id) { events[static_cast<size_t>(type)].RemoveListener(id); }

}  // namespace engine
