// An announcement any number of listeners hear: how a lower module tells higher ones that something happened.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Handlers run in subscription order on the raising thread (the main thread in the game). A handler added
// during Raise runs from the next Raise; one removed during Raise is skipped.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Unsubscribe; 0 is never a token.
    [[nodiscard]] int Subscribe(Handler handler) {
        entries.push_back({++lastToken, std::move(handler)});
        return lastToken;
    }
    void Unsubscribe(int token) {
        for (Entry& entry : entries) {
            if (entry.token == token) entry.handler = nullptr;
        }
        if (raising == 0) Compact();
    }
    void Raise(Args... args) {
        ++raising;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            Handler handler = entries[i].handler;  // a copy: the handler may unsubscribe itself
            if (handler) handler(args...);
        }
        if (--raising == 0) Compact();
    }
    // Drops every handler (a one-shot announcement clears its listeners after raising); their subscriptions end.
    void Clear() {
        for (Entry& entry : entries) entry.handler = nullptr;
        if (raising == 0) Compact();
    }
    [[nodiscard]] int Count() const {
        int live = 0;
        for (const Entry& entry : entries) live += entry.handler ? 1 : 0;
        return live;
    }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(entries, [](const Entry& entry) { return !entry.handler; });
    }

    std::vector<Entry> entries;
    int lastToken = 0;
    int raising = 0;
};

// One subscription that ends when it is reset or destroyed, so a listener cannot forget to unsubscribe:
// a component keeps it as a field, subscribes in OnEnable and resets it in OnDisable.
class Subscription {
public:
    Subscription() = default;
    template <typename... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : cancel([&event, token = event.Subscribe(std::move(handler))] { event.Unsubscribe(token); }) {}
    Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel = std::exchange(other.cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (cancel) std::exchange(cancel, nullptr)();
    }
    [[nodiscard]] bool Active() const { return static_cast<bool>(cancel); }

private:
    std::function<void()> cancel;
};

}  // namespace engine
