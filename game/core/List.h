// A list with .NET List<T>'s bookkeeping (capacity growth and change counter), so a stored profile keeps both
// across a load and a save exactly as the .NET side would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace game {

template <typename T>
class List {
public:
    List() = default;
    // As a C# collection initializer: one Add per item.
    List(std::initializer_list<T> initial) {
        for (const T& item : initial) Add(item);
    }

    // A list read back from storage, with the capacity and change counter it was stored with.
    static List FromStored(std::vector<T> stored, int32_t storedCapacity, int32_t storedVersion) {
        List list;
        list.items = std::move(stored);
        list.capacity = std::max(storedCapacity, static_cast<int32_t>(list.items.size()));
        list.version = storedVersion;
        return list;
    }

    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(items.size()); }
    [[nodiscard]] bool Empty() const { return items.empty(); }
    // The length of the backing array .NET would have: 0, then 4, doubling as items are added.
    [[nodiscard]] int32_t Capacity() const { return capacity; }
    // Counts changes as .NET does (each Add, indexed set, removal and clear).
    [[nodiscard]] int32_t Version() const { return version; }

    [[nodiscard]] const T& operator[](size_t index) const {
        if (!VELMORA_ASSERT(index < items.size(), "List index out of range")) {
            static const T none{};
            return none;
        }
        return items[index];
    }
    // The indexed set, which .NET counts as a change.
    void Set(size_t index, T value) {
        if (!VELMORA_ASSERT(index < items.size(), "List index out of range")) return;
        items[index] = std::move(value);
        ++version;
    }

    void Add(T value) {
        if (static_cast<int32_t>(items.size()) == capacity) {
            capacity = capacity == 0 ? 4 : capacity * 2;
        }
        items.push_back(std::move(value));
        ++version;
    }
    void RemoveAt(size_t index) {
        if (!VELMORA_ASSERT(index < items.size(), "List index out of range")) return;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        ++version;
    }
    // Keeps the capacity, as .NET does.
    void Clear() {
        items.clear();
        ++version;
    }
    [[nodiscard]] bool Contains(const T& value) const {
        return std::find(items.begin(), items.end(), value) != items.end();
    }

    [[nodiscard]] const std::vector<T>& Items() const { return items; }
    // Same items, capacity and change count.
    bool operator==(const List&) const = default;
    [[nodiscard]] auto begin() const { return items.begin(); }
    [[nodiscard]] auto end() const { return items.end(); }

private:
    std::vector<T> items;
    int32_t capacity = 0;
    int32_t version = 0;
};

}  // namespace game
