// Calls waiting for a time of the ad simulation's clock, taken out in time order (ties: the order added).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace sdk::ads {

// Holds callbacks until the caller's clock reaches their due time. TakeDue moves the ripe ones out
// and returns them without running them, so the list is already settled when the caller runs them
// and a call may add further ones.
class TimedCalls {
public:
    void Add(double due, std::function<void()> call) { entries.push_back({due, next++, std::move(call)}); }

    [[nodiscard]] std::vector<std::function<void()>> TakeDue(double now) {
        std::vector<Entry> due;
        std::vector<Entry> waiting;
        for (Entry& entry : entries) (entry.due <= now ? due : waiting).push_back(std::move(entry));
        entries = std::move(waiting);
        // std::sort does not keep equal elements in place, so the order number breaks ties: dues
        // 5, 3, 5 come out as second, first, third.
        std::sort(due.begin(), due.end(),
                  [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        std::vector<std::function<void()>> calls;
        calls.reserve(due.size());
        for (Entry& entry : due) calls.push_back(std::move(entry.call));
        return calls;
    }
    [[nodiscard]] bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::function<void()> call;
    };
    std::vector<Entry> entries;
    std::uint64_t next = 0;
};

}  // namespace sdk::ads
