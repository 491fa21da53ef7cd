// The outcome of a codec operation: a value, or an error with the byte offset where reading stopped.
#pragma once

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine::nrbf {

// Why an operation failed. `offset` is the byte (or Base64 character) position the failure was found at.
struct Error {
    std::string message;
    std::optional<size_t> offset;

    // "at byte 12: <message>", or the message alone when no position applies.
    std::string ToString() const {
        if (!offset) {
            return message;
        }
        return "at byte " + std::to_string(*offset) + ": " + message;
    }
};

// Either a T or an Error. Callers test Ok() before Get(); asking a failed result for its value is a
// programmer error.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}
    Result(Error error) : state(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(state); }
    explicit operator bool() const { return Ok(); }

    const T& Get() const& {
        assert(Ok() && "Result::Get on a failed result");
        return std::get<T>(state);
    }
    T& Get() & {
        assert(Ok() && "Result::Get on a failed result");
        return std::get<T>(state);
    }
    T Take() {
        assert(Ok() && "Result::Take on a failed result");
        return std::move(std::get<T>(state));
    }

    const Error& Failure() const {
        assert(!Ok() && "Result::Failure on a successful result");
        return std::get<Error>(state);
    }

private:
    std::variant<T, Error> state;
};

}  // namespace engine::nrbf
