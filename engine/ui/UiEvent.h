// Interface events (a button's onClick, a slider's onValueChanged): listeners added in code, and calls of a
// component's operation by name bound in prefabs ({"target": {"ref": "Level"}, "component": "LevelController",
// "method": "OnPauseLevel"}). Listeners may add or remove listeners while the event runs: added ones run from
// the next invocation, removed ones are skipped. A listener that throws is logged and the rest still run.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CallSafely.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// A prefab-bound call: the operation `method` that `component` (a registered type name) on `target` registered
// as invokable by name. Operations take no arguments: an event's values are not passed on.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;

    static void DescribeFields(StructFieldList<PersistentCall>& f) {
        f.Field("target", &PersistentCall::target).Field("component", &PersistentCall::component).Field("method", &PersistentCall::method);
    }
    // Calls the operation; logs one line when the target, component or operation is missing.
    void Invoke(const char* eventName) const;
};

// Names an event's listener in the guard's line: "a listener of onClick".
[[nodiscard]] std::string DescribeListener(const char* eventName);

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
    }
    void RemoveListener(int id) {
        for (Slot& slot : listeners) {
            if (slot.id == id) slot.listener = nullptr;
        }
    }
    // Removes the listeners added in code; prefab-bound calls stay.
    void RemoveAllListeners() {
        for (Slot& slot : listeners) slot.listener = nullptr;
    }
    [[nodiscard]] int GetListenerCount() const {
        int count = 0;
        for (const Slot& slot : listeners) count += slot.listener ? 1 : 0;
        return count;
    }

    // Prefab-bound calls first, then listeners in the order they were added.
    void Invoke(Args... args) {
        for (size_t i = 0, n = persistentCalls.size(); i < n && i < persistentCalls.size(); ++i) {
            persistentCalls[i].Invoke(name);
        }
        ++depth;
        const size_t count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i) {
            if (!listeners[i].listener) continue;
            Listener listener = listeners[i].listener;  // a copy: the listener may remove itself
            CallSafely([this] { return DescribeListener(name); }, [&] { listener(args...); });
        }
        // Removed slots are compacted only by the outermost invocation, so nested ones never shift the walk.
        if (--depth == 0) {
            listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const Slot& s) { return !s.listener; }),
                            listeners.end());
        }
    }

    const char* name = "event";  // for log lines
    std::vector<PersistentCall> persistentCalls;

private:
    struct Slot {
        int id;
        Listener listener;
    };
    std::vector<Slot> listeners;
    int nextId = 1;
    int depth = 0;
};

// Prefab fields of event type are lists of persistent calls.
template <typename... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Read(const nlohmann::json& value, UiEvent<Args...>& out, PrefabContext& context, std::string& error) {
        return FieldCodec<std::vector<PersistentCall>>::Read(value, out.persistentCalls, context, error);
    }
};

}  // namespace engine
