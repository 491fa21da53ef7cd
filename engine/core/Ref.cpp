// The handle table: slots handed out and taken back, and the refusal of an empty handle.
#include "engine/core/Ref.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

std::uint32_t slotCount = 0;  // slots made, slot 0 (which names nothing) included
std::uint32_t capacity = 0;
std::uint32_t firstFree = 0;  // 0: no free slot

}  // namespace

RefId RefTable::Add(RefTarget& target) {
    std::uint32_t index = firstFree;
    if (index != 0) {
        firstFree = slots[index].nextFree;
    } else {
        if (slotCount == capacity) {
            // The table only grows, and its last array is kept for good: targets owned by statics may be
            // removed after every other static is gone. Lookups read `slots` afresh, so moving it is safe.
            const std::uint32_t grown = std::max<std::uint32_t>(256, capacity * 2);
            Slot* bigger = new Slot[grown];
            if (capacity == 0) {
                bigger[0] = empty;
                slotCount = 1;
            } else {
                std::copy(slots, slots + slotCount, bigger);
                delete[] slots;
            }
            slots = bigger;
            capacity = grown;
        }
        index = slotCount++;
    }
    Slot& slot = slots[index];
    slot.target = &target;
    slot.nextFree = 0;
    return {index, slot.generation};
}

void RefTable::MarkBeingDestroyed(RefId id) {
    Slot& slot = slots[id.index];
    if (slot.generation == id.generation) slot.generation |= 1u;
}

void RefTable::Remove(RefId id) {
    Slot& slot = slots[id.index];
    slot.generation = (id.generation | 1u) + 1u;
    slot.target = nullptr;
    slot.nextFree = firstFree;
    firstFree = id.index;
}

std::size_t RefTable::SlotCount() { return slotCount; }

void ThrowEmptyHandle() { throw std::logic_error("reached through a handle whose target is gone"); }

}  // namespace engine
