// Object storage and lookup of a graph, and the builders used to assemble graphs for writing.
#include "engine/nrbf/Graph.h"

#include <utility>

namespace engine::nrbf {

// Keeps objects in a vector in insertion order, with a map from id to position for lookup.
// Everything enters through Insert, which refuses a taken id and keeps nextId above the ids it has
// seen, short of the INT32_MAX limit. The Add builders take an id, fill in an object and insert
// it, so built objects can be mixed with ones inserted under their own ids.
bool Graph::Insert(Object object) {
    const int32_t id = object.id;
    if (!index.emplace(id, objects.size()).second) {
        return false;
    }
    objects.push_back(std::move(object));
    // Inserting id 10 into an empty graph makes the next built id 11. The limit keeps id + 1 from
    // overflowing.
    if (id >= nextId && id < INT32_MAX) {
        nextId = id + 1;
    }
    return true;
}

// The pointer leads into the objects vector, so an insertion that makes the vector grow
// invalidates it. Keep the id, not the pointer, while adding objects.
const Object* Graph::Find(int32_t id) const {
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &objects[it->second];
}

Object* Graph::Find(int32_t id) {
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &objects[it->second];
}

const Object* Graph::Deref(const Value& value) const {
    return value.IsRef() ? Find(value.RefId()) : nullptr;
}

const std::string* Graph::StringOf(const Value& value) const {
    const Object* object = Deref(value);
    return object && object->kind == ObjectKind::String ? &object->text : nullptr;
}

int32_t Graph::TakeId() {
    while (index.count(nextId) != 0) {
        ++nextId;
    }
    return nextId++;
}

int32_t Graph::AddString(std::string text) {
    Object object;
    object.kind = ObjectKind::String;
    object.id = TakeId();
    object.text = std::move(text);
    // The id is copied out because the object is moved away on the next line.
    const int32_t id = object.id;
    Insert(std::move(object));
    return id;
}

int32_t Graph::AddClass(std::shared_ptr<const ClassInfo> info, std::vector<Value> values, bool inlineValue) {
    Object object;
    object.kind = ObjectKind::Class;
    object.id = TakeId();
    object.classInfo = std::move(info);
    object.inlineValue = inlineValue;
    object.values = std::move(values);
    const int32_t id = object.id;
    Insert(std::move(object));
    return id;
}

int32_t Graph::AddArray(MemberType elementType, std::vector<Value> elements) {
    // The length is read here because the elements are moved in the call below. Empty lower bounds
    // stand for a zero-based array.
    const auto length = int32_t(elements.size());
    return AddArray(BinaryArrayType::Single, {length}, {}, std::move(elementType), std::move(elements));
}

// Elements of an array of any rank are held in one flat vector; the lengths alone carry the shape.
int32_t Graph::AddArray(BinaryArrayType arrayType, std::vector<int32_t> lengths, std::vector<int32_t> lowerBounds,
                        MemberType elementType, std::vector<Value> elements) {
    Object object;
    object.kind = ObjectKind::Array;
    object.id = TakeId();
    object.arrayType = arrayType;
    object.lengths = std::move(lengths);
    object.lowerBounds = std::move(lowerBounds);
    object.elementType = std::move(elementType);
    object.values = std::move(elements);
    const int32_t id = object.id;
    Insert(std::move(object));
    return id;
}

}  // namespace engine::nrbf
