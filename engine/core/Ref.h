// Weak handles to objects and components: 8-byte ids into one table, empty from the moment the target's Destroy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Assert.h"

namespace engine {

class RefTarget;

// Names one target: a slot of the handle table and the generation that slot had when the target took it.
struct RefId {
    std::uint32_t index = 0;  // slot 0 is never given out: a default id names nothing
    std::uint32_t generation = 0;
    bool operator==(const RefId&) const = default;
};

// The slots every handle looks its target up in, as generational ids: a lookup is an index and a compare,
// with no heap block per target and no atomics. A slot's generation is even while its target lives, odd from
// the moment the target is being destroyed, and moves to the next even value when the target is removed and
// the slot freed, so an old id never matches a later target. Main thread only, as game objects are.
class RefTable {
public:
    // The live target of `id`, or null once it is being destroyed or gone.
    [[nodiscard]] static RefTarget* Find(RefId id) {
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }
    // The target of `id` while it still exists, being destroyed or not. Only for the engine's own removal of
    // what was destroyed; everything else uses Find.
    [[nodiscard]] static RefTarget* FindForRemoval(RefId id) {
        const Slot& slot = slots[id.index];
        return (slot.generation & ~1u) == id.generation ? slot.target : nullptr;
    }
    // Slots made so far, free or in use: freed slots are reused before new ones are made.
    [[nodiscard]] static std::size_t SlotCount();

private:
    friend class RefTarget;
    struct Slot {
        RefTarget* target = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t nextFree = 0;  // the next free slot while this one is free; 0 ends the list
    };

    static RefId Add(RefTarget& target);
    static void MarkBeingDestroyed(RefId id);
    static void Remove(RefId id);

    // Before the first target, every lookup lands on this slot, which matches no id.
    static inline Slot empty{nullptr, 1, 0};
    static inline Slot* slots = &empty;
};

// Base of everything a Ref can point at: holds the target's id in the table.
class RefTarget {
public:
    RefTarget() : refId(RefTable::Add(*this)) {}
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;
    virtual ~RefTarget() { RefTable::Remove(refId); }

    [[nodiscard]] RefId GetRefId() const { return refId; }

protected:
    // Every handle reads as gone from now on; the target itself lives on until the engine removes it.
    void MarkHandlesGone() { RefTable::MarkBeingDestroyed(refId); }

private:
    RefId refId;
};

// Reaching through an empty handle: asserted, then thrown so the frame's guard stops the caller instead of
// letting it touch freed memory.
[[noreturn]] void ThrowEmptyHandle();

// A handle that may outlive its target. Never dangles: Get() is null from the moment the target's Destroy is
// called. Converts implicitly only upwards (Ref<Wheel> to Ref<Component>); As<T>() is the checked way down.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    Ref(T* target) {        // NOLINT(google-explicit-constructor): handles are made from live pointers
        if (target) id = target->GetRefId();
    }
    template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& other) : id(other.Id()) {}  // NOLINT(google-explicit-constructor): upcasts like pointers

    [[nodiscard]] T* Get() const { return static_cast<T*>(RefTable::Find(id)); }
    // The target as a `U` when it is one (dynamic_cast), else an empty handle.
    template <typename U>
    [[nodiscard]] Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    T* operator->() const { return &Target(); }
    T& operator*() const { return Target(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { id = {}; }
    // The id this handle was made with, whether or not its target still lives.
    [[nodiscard]] RefId Id() const { return id; }

private:
    T& Target() const {
        T* target = Get();
        if (!VELMORA_ASSERT(target != nullptr, "reached through a handle whose target is gone")) ThrowEmptyHandle();
        return *target;
    }

    RefId id;
};

static_assert(sizeof(Ref<RefTarget>) == 8, "a handle is an index and a generation");

}  // namespace engine
