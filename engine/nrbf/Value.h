// One slot of a decoded graph: null, a primitive of any [MS-NRBF] primitive type, or a reference to an object.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "engine/nrbf/WireTypes.h"

namespace engine::nrbf {

// A .NET Char: one UTF-16 code unit on the .NET side, written as UTF-8; kept as a code point.
struct Char {
    char32_t codePoint = 0;
    bool operator==(const Char&) const = default;
};

// A .NET Decimal, kept as the invariant-culture text the format stores it as.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// The two top bits of a stored DateTime.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

// A .NET DateTime: 100 ns ticks since 0001-01-01 (62 bits) and its kind.
struct DateTime {
    static constexpr int64_t UnixEpochTicks = 621355968000000000;
    static constexpr int64_t TicksPerSecond = 10000000;
    static constexpr uint64_t TickMask = (uint64_t{1} << 62) - 1;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // The 64-bit form the stream holds: kind in bits 62-63, ticks below.
    uint64_t Raw() const { return (uint64_t(kind) << 62) | (uint64_t(ticks) & TickMask); }
    static DateTime FromRaw(uint64_t raw) { return DateTime{int64_t(raw & TickMask), DateTimeKind(raw >> 62)}; }
    // ISO 8601 with 100 ns digits, "Z" for UTC: "2025-06-15T12:34:56.0000000Z".
    [[nodiscard]] std::string ToString() const;
    // "Unspecified", "Utc", "Local", "LocalAmbiguousDst".
    static const char* KindName(DateTimeKind kind);
    bool operator==(const DateTime&) const = default;
};

// A .NET TimeSpan in 100 ns ticks.
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// A reference to another object of the same graph, by object id.
struct ObjectRef {
    int32_t id = 0;
    bool operator==(const ObjectRef&) const = default;
};

// What a Value holds.
enum class ValueKind : uint8_t { Null, Primitive, Reference };

class Value {
public:
    // Alternatives in PrimitiveType order so that the variant index maps to the primitive type.
    using Storage = std::variant<std::monostate, bool, uint8_t, Char, Decimal, double, int16_t, int32_t, int64_t,
                                 int8_t, float, TimeSpan, DateTime, uint16_t, uint32_t, uint64_t, ObjectRef>;

    Value() = default;

    static Value Null() { return Value(); }
    static Value Boolean(bool v) { return Value(Storage(std::in_place_index<1>, v)); }
    static Value Byte(uint8_t v) { return Value(Storage(std::in_place_index<2>, v)); }
    static Value MakeChar(char32_t v) { return Value(Storage(std::in_place_index<3>, Char{v})); }
    static Value MakeDecimal(std::string text) {
        return Value(Storage(std::in_place_index<4>, Decimal{std::move(text)}));
    }
    static Value Double(double v) { return Value(Storage(std::in_place_index<5>, v)); }
    static Value Int16(int16_t v) { return Value(Storage(std::in_place_index<6>, v)); }
    static Value Int32(int32_t v) { return Value(Storage(std::in_place_index<7>, v)); }
    static Value Int64(int64_t v) { return Value(Storage(std::in_place_index<8>, v)); }
    static Value SByte(int8_t v) { return Value(Storage(std::in_place_index<9>, v)); }
    static Value Single(float v) { return Value(Storage(std::in_place_index<10>, v)); }
    static Value MakeTimeSpan(int64_t ticks) { return Value(Storage(std::in_place_index<11>, TimeSpan{ticks})); }
    static Value MakeDateTime(DateTime v) { return Value(Storage(std::in_place_index<12>, v)); }
    static Value UInt16(uint16_t v) { return Value(Storage(std::in_place_index<13>, v)); }
    static Value UInt32(uint32_t v) { return Value(Storage(std::in_place_index<14>, v)); }
    static Value UInt64(uint64_t v) { return Value(Storage(std::in_place_index<15>, v)); }
    // A reference to the object with this id in the same graph.
    static Value Ref(int32_t id) { return Value(Storage(std::in_place_index<RefIndex>, ObjectRef{id})); }

    ValueKind Kind() const {
        const size_t index = storage.index();
        return index == 0 ? ValueKind::Null : index == RefIndex ? ValueKind::Reference : ValueKind::Primitive;
    }
    bool IsNull() const { return storage.index() == 0; }
    bool IsRef() const { return storage.index() == RefIndex; }
    bool IsPrimitive() const { return Kind() == ValueKind::Primitive; }

    // The primitive type held; only meaningful when IsPrimitive().
    PrimitiveType Primitive() const { return PrimitiveTypeOfIndex(storage.index()); }
    // The referenced object id; only meaningful when IsRef().
    int32_t RefId() const { return IsRef() ? std::get<RefIndex>(storage).id : 0; }

    // The primitive as T (bool, int32_t, float, DateTime, ...), or nullptr when it holds something else.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&storage);
    }

    const Storage& Raw() const { return storage; }

private:
    static constexpr size_t RefIndex = 16;

    explicit Value(Storage s) : storage(std::move(s)) {}

    static PrimitiveType PrimitiveTypeOfIndex(size_t index) {
        // Index 1 is Boolean (1) ... index 3 is Char (3); PrimitiveType 4 is unused, so index 4 is Decimal (5).
        return index <= 3 ? PrimitiveType(index) : PrimitiveType(index + 1);
    }

    Storage storage;
};

}  // namespace engine::nrbf
