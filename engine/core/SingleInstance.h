// The single-instance rule of the game's controllers: the first claim wins, the static clears on release.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

template <typename T>
class SingleInstance {
public:
    // The live instance, or null; callers test it and skip their step when it is absent.
    [[nodiscard]] static T* Instance() { return instance.Get(); }

protected:
    // True when `self` is now (or already was) the instance; false when another one holds it.
    [[nodiscard]] static bool ClaimInstance(T* self) {
        T* current = instance.Get();
        if (current && current != self) return false;
        instance = self;
        return true;
    }
    // Clears the instance if `self` holds it (a destroyed second copy leaves the first in place).
    static void ReleaseInstance(T* self) {
        if (instance.Get() == self) instance.Reset();
    }

private:
    static inline Ref<T> instance;
};

}  // namespace engine
