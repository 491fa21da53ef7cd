// A decoded (or to-be-encoded) object graph: objects by id and the root's id. References are ids, so cycles
// and shared objects need no ownership tricks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/Object.h"

namespace engine::nrbf {

class Graph {
public:
    int32_t RootId() const { return rootId; }
    void SetRootId(int32_t id) { rootId = id; }
    // The header's HeaderId; BinaryFormatter writes -1.
    int32_t HeaderId() const { return headerId; }
    void SetHeaderId(int32_t id) { headerId = id; }

    // Room for `count` objects without reallocating.
    void Reserve(size_t count) {
        objects.reserve(count);
        index.reserve(count);
    }

    // Adds an object under its own id; false (and nothing added) when that id is taken.
    bool Insert(Object object);

    const Object* Find(int32_t id) const;
    Object* Find(int32_t id);
    const Object* Root() const { return Find(rootId); }
    // The object a reference value points at; nullptr for nulls, primitives and missing ids.
    const Object* Deref(const Value& value) const;
    // The text of the string object a value refers to; nullptr when it does not refer to a string.
    const std::string* StringOf(const Value& value) const;

    // Every object in insertion order.
    const std::vector<Object>& Objects() const { return objects; }
    size_t Size() const { return objects.size(); }

    // Builders: each adds an object under the next unused positive id and returns that id.
    int32_t AddString(std::string text);
    int32_t AddClass(std::shared_ptr<const ClassInfo> info, std::vector<Value> values, bool inlineValue = false);
    // A one-dimensional, zero-based array.
    int32_t AddArray(MemberType elementType, std::vector<Value> elements);
    int32_t AddArray(BinaryArrayType arrayType, std::vector<int32_t> lengths, std::vector<int32_t> lowerBounds,
                     MemberType elementType, std::vector<Value> elements);

    // A reference value to a new string object.
    Value String(std::string text) { return Value::Ref(AddString(std::move(text))); }

private:
    int32_t TakeId();

    std::vector<Object> objects;
    std::unordered_map<int32_t, size_t> index;
    int32_t rootId = 0;
    int32_t headerId = -1;
    int32_t nextId = 1;
};

}  // namespace engine::nrbf
