// The one shape for "a value or the reason there is none", used by loading, storage and outside calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/Assert.h"

namespace engine {

// Why an operation failed. `offset` is the byte (or character) position the failure was found at, if any.
struct Error {
    // Not an aggregate, so `Error{"why"}` leaves the offset empty without a missing-initialiser warning.
    Error(std::string why, std::optional<size_t> at = std::nullopt)  // NOLINT(google-explicit-constructor)
        : message(std::move(why)), offset(at) {}

    std::string message;
    std::optional<size_t> offset;

    // "at byte 12: <message>", or the message alone when no position applies.
    [[nodiscard]] std::string ToString() const {
        if (!offset) return message;
        return "at byte " + std::to_string(*offset) + ": " + message;
    }
};

// Either a T or an Error. Callers test Ok() before Get(); asking a failed result for its value is a
// programmer error (asserted; the variant then throws, which the frame's guard catches).
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}  // NOLINT(google-explicit-constructor): return a value directly
    Result(Error error) : state(std::move(error)) {}  // NOLINT(google-explicit-constructor): or the reason

    [[nodiscard]] bool Ok() const { return std::holds_alternative<T>(state); }
    explicit operator bool() const { return Ok(); }

    [[nodiscard]] const T& Get() const& {
        VELMORA_ASSERT(Ok(), "Result::Get on a failed result");
        return std::get<T>(state);
    }
    [[nodiscard]] T& Get() & {
        VELMORA_ASSERT(Ok(), "Result::Get on a failed result");
        return std::get<T>(state);
    }
    [[nodiscard]] T Take() {
        VELMORA_ASSERT(Ok(), "Result::Take on a failed result");
        return std::move(std::get<T>(state));
    }
    // The value, or `fallback` when the operation failed.
    [[nodiscard]] T ValueOr(T fallback) const& { return Ok() ? std::get<T>(state) : std::move(fallback); }

    [[nodiscard]] const Error& Failure() const {
        VELMORA_ASSERT(!Ok(), "Result::Failure on a successful result");
        return std::get<Error>(state);
    }

private:
    std::variant<T, Error> state;
};

// For operations that return nothing but may fail.
struct Done {};
using Status = Result<Done>;
inline Status Success() { return Done{}; }

}  // namespace engine
