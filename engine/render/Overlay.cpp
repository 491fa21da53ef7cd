// The list of overlay drawers.
#include "engine/render/Overlay.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    int id;
    Overlay::Drawer drawer;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
int nextId = 1;
}  // namespace

int Overlay::Add(Drawer drawer) {
    Slots().push_back({nextId, std::move(drawer)});
    return nextId++;
}

void Overlay::Remove(int id) {
    auto& slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == id) {
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Overlay::DrawAll(SpriteBatch& batch, int width, int height) {
    // A drawer may remove itself or add another: walk a snapshot of the count, re-reading each slot.
    const size_t count = Slots().size();
    for (size_t i = 0; i < count && i < Slots().size(); ++i) {
        Drawer drawer = Slots()[i].drawer;
        if (drawer) drawer(batch, width, height);
    }
}

int Overlay::Count() { return static_cast<int>(Slots().size()); }

}  // namespace engine
