// Weak handles to objects and components: they read as empty once the target is destroyed.
#pragma once

#include <memory>

namespace engine {

// Shared by a target and every handle to it; the target flips `alive` when it is removed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at: owns the token that handles watch.
class RefTarget {
public:
    RefTarget() : token(std::make_shared<LifeToken>()) {}
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;
    virtual ~RefTarget() { token->alive = false; }

    [[nodiscard]] const std::shared_ptr<LifeToken>& GetLifeToken() const { return token; }

private:
    std::shared_ptr<LifeToken> token;
};

// A handle that may outlive its target. Never dangles: Get() is null after the target is gone.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    Ref(T* target) {        // NOLINT(google-explicit-constructor): handles are made from live pointers
        if (target) {
            token = target->GetLifeToken();
            pointer = target;
        }
    }
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT: upcasts like pointers

    [[nodiscard]] T* Get() const {
        auto locked = token.lock();
        return (locked && locked->alive) ? pointer : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        token.reset();
        pointer = nullptr;
    }

private:
    std::weak_ptr<LifeToken> token;
    T* pointer = nullptr;
};

}  // namespace engine
