// Building and reading .NET generic lists in a graph.
#include "engine/nrbf/GenericList.h"

#include <memory>
#include <utility>

namespace engine::nrbf {

// Builds .NET lists inside a graph and reads them back. A ListElement factory describes the
// element type once, including the class metadata that its lists share; Add then stores the items
// as an array object and a list object that refers to it. Read goes the other way, checking the
// class name, the three members and the array before it copies the used slots out. Both sides rely
// on the same type name prefix and member names.
ListElement ListElement::Primitive(PrimitiveType type) {
    ListElement element{GenericList::DotNetName(type),    std::string(GenericList::Mscorlib),
                        MemberType::PrimitiveArray(type), MemberType::Primitive(type),
                        GenericList::Zero(type),          {}};
    // This has to come last, because ClassOf reads the type name, assembly and _items type filled
    // in above.
    element.listClass = GenericList::ClassOf(element);
    return element;
}

ListElement ListElement::String() {
    ListElement element{"System.String",
                        std::string(GenericList::Mscorlib),
                        MemberType::StringArray(),
                        MemberType::String(),
                        Value::Null(),
                        {}};
    element.listClass = GenericList::ClassOf(element);
    return element;
}

// Describes a list of class instances. The empty slots are null because the array holds references
// to the elements.
ListElement ListElement::Class(std::string name, std::string library) {
    ListElement element;
    // The name and library are copied into both member types before they are moved from below;
    // moving them earlier would leave these types with unspecified names.
    element.itemsMember = MemberType::Class(name + "[]", library);
    element.arrayElement = MemberType::Class(name, library);
    element.typeName = std::move(name);
    element.assembly = std::move(library);
    element.filler = Value::Null();
    element.listClass = GenericList::ClassOf(element);
    return element;
}

// The result begins with TypeNamePrefix, which is what Read tests to recognise a list.
std::string GenericList::TypeName(const ListElement& element) {
    return std::string(TypeNamePrefix) + element.typeName + ", " + element.assembly + "]]";
}

std::string GenericList::DotNetName(PrimitiveType type) {
    return std::string("System.") + Name(type);
}

// Supplies the filler for unused slots of a primitive array, so these hold a value of the
// element's own type and not a null. Null and String have no zero here and fall through to a null
// value.
Value GenericList::Zero(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return Value::Boolean(false);
        case PrimitiveType::Byte:
            return Value::Byte(0);
        case PrimitiveType::Char:
            return Value::MakeChar(0);
        case PrimitiveType::Decimal:
            return Value::MakeDecimal("0");
        case PrimitiveType::Double:
            return Value::Double(0);
        case PrimitiveType::Int16:
            return Value::Int16(0);
        case PrimitiveType::Int32:
            return Value::Int32(0);
        case PrimitiveType::Int64:
            return Value::Int64(0);
        case PrimitiveType::SByte:
            return Value::SByte(0);
        case PrimitiveType::Single:
            return Value::Single(0);
        case PrimitiveType::TimeSpan:
            return Value::MakeTimeSpan(0);
        case PrimitiveType::DateTime:
            return Value::MakeDateTime({});
        case PrimitiveType::UInt16:
            return Value::UInt16(0);
        case PrimitiveType::UInt32:
            return Value::UInt32(0);
        case PrimitiveType::UInt64:
            return Value::UInt64(0);
        case PrimitiveType::Null:
        case PrimitiveType::String:
            break;
    }
    return Value::Null();
}

// The library name stays empty, which marks the class as a system class. Names and types are
// parallel lists, and Add must give its values in this same order.
std::shared_ptr<const ClassInfo> GenericList::ClassOf(const ListElement& element) {
    auto info = std::make_shared<ClassInfo>();
    info->name = TypeName(element);
    info->memberNames = {"_items", "_size", "_version"};
    info->memberTypes = {element.itemsMember, MemberType::Primitive(PrimitiveType::Int32),
                         MemberType::Primitive(PrimitiveType::Int32)};
    return info;
}

// A count of 5 goes 0, 4, 8 and returns 8, while 4 returns 4 and zero or less returns 0.
int32_t GenericList::GrownCapacity(int32_t count) {
    int32_t capacity = 0;
    while (capacity < count) {
        // Past INT32_MAX / 2 doubling would overflow, so the capacity jumps to INT32_MAX, which
        // also ends the loop for the largest counts.
        capacity = capacity == 0 ? 4 : (capacity > INT32_MAX / 2 ? INT32_MAX : capacity * 2);
    }
    return capacity;
}

int32_t GenericList::Add(Graph& graph, const ListElement& element, std::vector<Value> items, int32_t capacity,
                         int32_t version) {
    // The count is taken before the resize, since afterwards items.size() is the capacity. Three
    // items with capacity 8 become 8 slots, five of them filler, with _size 3.
    const auto size = int32_t(items.size());
    if (capacity < size) {
        capacity = size;
    }
    items.resize(size_t(capacity), element.filler);
    // The array goes in first because the list object needs its id for _items.
    const int32_t arrayId = graph.AddArray(element.arrayElement, std::move(items));

    // An element filled in by hand may have no listClass, so the metadata is then built for this
    // one list.
    return graph.AddClass(element.listClass ? element.listClass : ClassOf(element),
                          {Value::Ref(arrayId), Value::Int32(size), Value::Int32(version)});
}

Result<ListContents> GenericList::Read(const Graph& graph, const Object& list) {
    // Only the prefix is compared, so a list of any element type passes; the element type itself
    // is not checked.
    if (list.kind != ObjectKind::Class || !list.classInfo ||
        list.classInfo->name.compare(0, TypeNamePrefix.size(), TypeNamePrefix) != 0) {
        return Error{"object " + std::to_string(list.id) + " is not a generic list", std::nullopt};
    }
    const Value* items = list.Member("_items");
    const Value* size = list.Member("_size");
    const Value* version = list.Member("_version");
    if (!items || !size || !version || !size->As<int32_t>() || !version->As<int32_t>()) {
        return Error{"list " + std::to_string(list.id) + " lacks _items, or an Int32 _size or _version", std::nullopt};
    }
    const Object* array = graph.Deref(*items);
    if (!array || array->kind != ObjectKind::Array || array->lengths.size() != 1) {
        return Error{"list " + std::to_string(list.id) + " has no one-dimensional _items array", std::nullopt};
    }
    const int32_t count = *size->As<int32_t>();
    // The negative test comes first, because a negative count cast to size_t would turn into a
    // huge number.
    if (count < 0 || size_t(count) > array->values.size()) {
        return Error{"list " + std::to_string(list.id) + " has _size " + std::to_string(count) + " for " +
                         std::to_string(array->values.size()) + " slots",
                     std::nullopt};
    }
    ListContents contents;
    // Filler slots are dropped, but the array's length is kept as the capacity, so the list can be
    // rebuilt through Add with the same spare room. References among the items are still ids to
    // look up in the same graph.
    contents.items.assign(array->values.begin(), array->values.begin() + count);
    contents.capacity = int32_t(array->values.size());
    contents.version = *version->As<int32_t>();
    return contents;
}

}  // namespace engine::nrbf
