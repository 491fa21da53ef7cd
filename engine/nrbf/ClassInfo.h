// The metadata of a class record: its name, library and members with their declared types.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/WireTypes.h"

namespace engine::nrbf {

// The declared type of a class member or of an array's elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::string libraryName;                        // for Class: the full name of the defining library

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }

    bool operator==(const MemberType&) const = default;
};

struct ClassInfo {
    std::string name;         // full type name, e.g. "System.Collections.Generic.List`1[[...]]"
    std::string libraryName;  // empty for system classes (those of mscorlib, which have no library record)
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member; all Object when the record had no type information
    bool hasMemberTypes = true;           // false for the ClassWithMembers and SystemClassWithMembers records

    bool IsSystem() const { return libraryName.empty(); }

    // Index of the first member with this name.
    std::optional<size_t> MemberIndex(std::string_view member) const {
        for (size_t i = 0; i < memberNames.size(); ++i) {
            if (memberNames[i] == member) {
                return i;
            }
        }
        return std::nullopt;
    }

    bool operator==(const ClassInfo&) const = default;
};

}  // namespace engine::nrbf
