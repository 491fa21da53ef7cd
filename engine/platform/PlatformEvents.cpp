// Storage of the frame's platform events.
#include "engine/platform/PlatformEvents.h"

namespace engine {
namespace {
std::vector<SDL_Event>& Events() {
    static std::vector<SDL_Event> events;
    return events;
}
}  // namespace

const std::vector<SDL_Event>& PlatformEvents::Current() { return Events(); }
void PlatformEvents::Push(const SDL_Event& event) { Events().push_back(event); }
void PlatformEvents::Clear() { Events().clear(); }

}  // namespace engine
