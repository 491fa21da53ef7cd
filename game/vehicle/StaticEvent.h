// A process-wide event with subscribe/unsubscribe by token, safe against handlers that change the list.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

template <typename... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Unsubscribe; 0 is never a token.
    int Subscribe(Handler handler) {
        entries.push_back({++lastToken, std::move(handler)});
        return lastToken;
    }
    void Unsubscribe(int token) {
        for (Entry& entry : entries) {
            if (entry.token == token) entry.handler = nullptr;
        }
        if (raising == 0) Compact();
    }
    // Handlers added during the call run from the next call; removed ones are skipped.
    void Raise(Args... args) {
        ++raising;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            Handler handler = entries[i].handler;  // a copy: the handler may unsubscribe itself
            if (handler) handler(args...);
        }
        if (--raising == 0) Compact();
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

}  // namespace game
