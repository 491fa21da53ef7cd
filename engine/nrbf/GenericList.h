// .NET's System.Collections.Generic.List<T> as BinaryFormatter stores it: a system class with the members
// "_items" (an array whose length is the capacity), "_size" and "_version".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Result.h"

namespace engine::nrbf {

// What a list holds: its element type name with the assembly that defines it, and how its array is typed.
struct ListElement {
    std::string typeName;     // "System.Int32", "LevelModel"
    std::string assembly;     // full assembly name, e.g. the mscorlib one
    MemberType itemsMember;   // the declared type of "_items"
    MemberType arrayElement;  // the element type of the array "_items" refers to
    Value filler;             // what fills the slots past the count: null, or the type's zero
    // The list class's metadata, built once by the factories and shared by every list they make.
    std::shared_ptr<const ClassInfo> listClass;

    static ListElement Primitive(PrimitiveType type);
    static ListElement String();
    // Elements of a class of our own library (written as a BinaryArray of that class).
    static ListElement Class(std::string name, std::string library);
};

// A list read from a graph.
struct ListContents {
    std::vector<Value> items;  // the first `_size` slots of "_items"
    int32_t capacity = 0;      // the length of "_items"
    int32_t version = 0;
};

class GenericList {
public:
    static constexpr std::string_view Mscorlib =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    static constexpr std::string_view TypeNamePrefix = "System.Collections.Generic.List`1[[";

    // "System.Collections.Generic.List`1[[<element type>, <assembly>]]".
    static std::string TypeName(const ListElement& element);
    // The .NET name of a primitive type: "System.Int32", ...
    static std::string DotNetName(PrimitiveType type);
    // The metadata of List<element>: the system class with "_items", "_size" and "_version".
    static std::shared_ptr<const ClassInfo> ClassOf(const ListElement& element);
    // The zero value of a primitive type (false, 0, 0.0, zero ticks, "0").
    static Value Zero(PrimitiveType type);

    // Adds a list object and its "_items" array to the graph and returns the list's id. The array has
    // `capacity` slots (at least the item count): the items, then the element's filler.
    static int32_t Add(Graph& graph, const ListElement& element, std::vector<Value> items, int32_t capacity,
                       int32_t version);

    // Reads a list object back; fails, saying why, when the object is not a List<T> as .NET stores it.
    [[nodiscard]] static Result<ListContents> Read(const Graph& graph, const Object& list);

    // .NET's capacity after adding `count` items one by one to a new list: 0, then 4, doubling.
    static int32_t GrownCapacity(int32_t count);
};

}  // namespace engine::nrbf
