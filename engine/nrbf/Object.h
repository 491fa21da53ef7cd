// One object of a decoded graph: a class instance, a string or an array, with its values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

enum class ObjectKind : uint8_t { Class, String, Array };

struct Object {
    ObjectKind kind = ObjectKind::Class;
    int32_t id = 0;

    // Class: shared by every object of the class, as the stream shares it through ClassWithId.
    std::shared_ptr<const ClassInfo> classInfo;
    // Class: a value type (struct or enumeration) written where it is used rather than as a record of its
    // own; .NET writes these inline with negative ids.
    bool inlineValue = false;

    // String.
    std::string text;

    // Array: shape, bounds and element type; `values` holds the elements in row-major order.
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;  // only for the offset shapes
    MemberType elementType;

    // Class: member values in member order. Array: the elements.
    std::vector<Value> values;

    // The element count `lengths` describe: their product, 0 when any is 0, and `cap + 1` for anything above `cap`
    // (so huge products neither overflow nor depend on the order of the lengths). Negative lengths count as 0.
    static uint64_t ElementCount(const std::vector<int32_t>& lengths, uint64_t cap) {
        for (const int32_t length : lengths) {
            if (length <= 0) return 0;
        }
        uint64_t total = 1;
        for (const int32_t length : lengths) {
            total *= uint64_t(length);
            if (total > cap) return cap + 1;
        }
        return total;
    }

    // Class: the value of the first member with this name, or nullptr.
    const Value* Member(std::string_view name) const {
        if (kind != ObjectKind::Class || !classInfo) {
            return nullptr;
        }
        const auto index = classInfo->MemberIndex(name);
        return index && *index < values.size() ? &values[*index] : nullptr;
    }
};

}  // namespace engine::nrbf
