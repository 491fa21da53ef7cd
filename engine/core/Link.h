// A service a higher module lends to a lower one that cannot include it: one provider at a time, held weakly
// through the component behind it, so a provider that is destroyed (or being destroyed) reads as absent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Usage: the lower module declares `class LevelClock { virtual void Start() = 0; ... };` in its own folder and
// calls `if (auto* clock = Link<LevelClock>::Get()) clock->Start();`. The higher module's component derives
// from LevelClock and calls `Link<LevelClock>::Provide(this, this)` in OnEnable, `Withdraw(this)` in OnDisable.
template <typename Service>
class Link {
public:
    [[nodiscard]] static Service* Get() { return owner ? service : nullptr; }

    // The latest provider wins; a null `implementation` withdraws.
    static void Provide(Component* provider, Service* implementation) {
        owner = implementation ? provider : nullptr;
        service = provider ? implementation : nullptr;
    }
    // Withdraws the service only if `provider` is the one providing it, so a second copy's exit keeps the first.
    static void Withdraw(const Component* provider) {
        if (owner.Get() == provider) {
            owner.Reset();
            service = nullptr;
        }
    }

private:
    static inline Ref<Component> owner;
    static inline Service* service = nullptr;
};

}  // namespace engine
