// The [MS-NRBF] reader: a recursive-descent parser with a nesting bound, size checks before every allocation
// and reference resolution after the last record.
#include "engine/nrbf/Reader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {
namespace {

// Slots reserved ahead of reading; more only as values actually arrive, so that nested records cannot each
// reserve for the whole rest of the stream.
constexpr size_t ReserveCap = 1024;

// Smallest number of bytes a raw value of the type takes, to refuse element counts the stream cannot hold.
size_t MinSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

std::string Quote(const std::string& text) {
    constexpr size_t shown = 60;
    return "'" + (text.size() > shown ? text.substr(0, shown) + "..." : text) + "'";
}

// The records that define an object (and give it an id).
bool DefinesObject(RecordType type) {
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const ReaderOptions& readerOptions)
        : data(bytes.data()), size(bytes.size()), options(readerOptions) {}

    Result<Graph> Run() {
        // Streams of typical graphs spend a few dozen bytes per object.
        graph.Reserve(size / 32);
        if (!ReadHeader() || !ReadTopLevelRecords() || !ResolveReferences()) {
            return *error;
        }
        return std::move(graph);
    }

private:
    struct PendingRef {
        int32_t id;
        size_t offset;
    };

    // ---- failure and raw input ----

    bool Fail(size_t at, std::string message) {
        if (!error) {
            error = Error{std::move(message), at};
        }
        return false;
    }

    size_t Remaining() const { return size - pos; }

    bool Need(size_t count, const char* what) { return count <= Remaining() || Truncated(count, what); }

    bool Truncated(size_t count, const char* what) {
        return Fail(pos, std::string("stream ends inside ") + what + " (needs " + std::to_string(count) + " bytes, " +
                             std::to_string(Remaining()) + " left)");
    }

    uint64_t TakeLittleEndian(size_t count) {
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i) {
            value |= uint64_t(data[pos + i]) << (8 * i);
        }
        pos += count;
        return value;
    }

    // An unsigned little-endian integer of T's size.
    template <class T>
    bool ReadUnsigned(T& out, const char* what) {
        if (!Need(sizeof(T), what)) {
            return false;
        }
        out = T(TakeLittleEndian(sizeof(T)));
        return true;
    }

    bool ReadU8(uint8_t& out, const char* what) { return ReadUnsigned(out, what); }
    bool ReadU32(uint32_t& out, const char* what) { return ReadUnsigned(out, what); }

    // Reads `Raw` bits and turns them into the result with `make`.
    template <class Raw, class Out, class Make>
    bool ReadBits(const char* what, Make make, Out& out) {
        Raw raw = 0;
        if (!ReadUnsigned(raw, what)) {
            return false;
        }
        out = make(raw);
        return true;
    }

    bool ReadI32(int32_t& out, const char* what) {
        return ReadBits<uint32_t>(
            what, [](uint32_t v) { return int32_t(v); }, out);
    }

    template <class Float, class Raw>
    static Float FromBits(Raw bits) {
        Float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // A count that must be zero or more and no larger than the bytes left allow (at least minBytes each).
    bool ReadCount(int32_t& out, const char* what, size_t minBytes) {
        const size_t at = pos;
        if (!ReadI32(out, what)) {
            return false;
        }
        if (out < 0) {
            return Fail(at, std::string(what) + " is negative (" + std::to_string(out) + ")");
        }
        if (uint64_t(out) * minBytes > Remaining()) {
            return Fail(at, std::string(what) + " " + std::to_string(out) + " exceeds what the " +
                                std::to_string(Remaining()) + " bytes left can hold");
        }
        return true;
    }

    // LengthPrefixedString: a 7-bit variable-length byte count (at most 5 bytes) and UTF-8 bytes.
    bool ReadString(std::string& out, const char* what) {
        const size_t at = pos;
        uint32_t length = 0;
        // At most 5 bytes: the fifth may only carry the top 3 bits of a 31-bit length, with no continuation bit.
        for (int shift = 0;; shift += 7) {
            uint8_t byte = 0;
            if (!ReadU8(byte, what)) {
                return false;
            }
            if (shift == 28 && (byte & 0xF8) != 0) {
                return Fail(at, std::string("length prefix of ") + what + " is longer than 5 bytes or exceeds 2^31-1");
            }
            length |= uint32_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        if (!Need(length, what)) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(data + pos), length);
        pos += length;
        return true;
    }

    bool ReadChar(char32_t& out) {
        const size_t at = pos;
        uint8_t lead = 0;
        if (!ReadU8(lead, "a Char")) {
            return false;
        }
        size_t extra = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out = lead;
            return true;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            minimum = 0x80;
            out = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            minimum = 0x800;
            out = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            minimum = 0x10000;
            out = lead & 0x07;
        } else {
            return Fail(at, "Char does not start with a valid UTF-8 lead byte");
        }
        if (!Need(extra, "a Char")) {
            return false;
        }
        for (size_t i = 0; i < extra; ++i) {
            const uint8_t next = data[pos++];
            if ((next & 0xC0) != 0x80) {
                return Fail(at, "Char is not valid UTF-8");
            }
            out = (out << 6) | (next & 0x3F);
        }
        if (out < minimum || out > 0x10FFFF) {
            return Fail(at, "Char is not valid UTF-8");
        }
        return true;
    }

    bool ReadPrimitiveType(PrimitiveType& out, const char* what) {
        const size_t at = pos;
        uint8_t raw = 0;
        if (!ReadU8(raw, what)) {
            return false;
        }
        out = PrimitiveType(raw);
        if (!IsValuePrimitive(out)) {
            return Fail(at, std::string(what) + " has invalid primitive type " + std::to_string(raw));
        }
        return true;
    }

    // A raw value of a primitive type (MemberPrimitiveUnTyped, or the body of MemberPrimitiveTyped).
    bool ReadPrimitive(PrimitiveType type, Value& out) {
        switch (type) {
            case PrimitiveType::Boolean:
                return ReadBits<uint8_t>(
                    "a Boolean", [](uint8_t v) { return Value::Boolean(v != 0); }, out);
            case PrimitiveType::Byte:
                return ReadBits<uint8_t>(
                    "a Byte", [](uint8_t v) { return Value::Byte(v); }, out);
            case PrimitiveType::SByte:
                return ReadBits<uint8_t>(
                    "an SByte", [](uint8_t v) { return Value::SByte(int8_t(v)); }, out);
            case PrimitiveType::Int16:
                return ReadBits<uint16_t>(
                    "an Int16", [](uint16_t v) { return Value::Int16(int16_t(v)); }, out);
            case PrimitiveType::UInt16:
                return ReadBits<uint16_t>(
                    "a UInt16", [](uint16_t v) { return Value::UInt16(v); }, out);
            case PrimitiveType::Int32:
                return ReadBits<uint32_t>(
                    "an Int32", [](uint32_t v) { return Value::Int32(int32_t(v)); }, out);
            case PrimitiveType::UInt32:
                return ReadBits<uint32_t>(
                    "a UInt32", [](uint32_t v) { return Value::UInt32(v); }, out);
            case PrimitiveType::Int64:
                return ReadBits<uint64_t>(
                    "an Int64", [](uint64_t v) { return Value::Int64(int64_t(v)); }, out);
            case PrimitiveType::UInt64:
                return ReadBits<uint64_t>(
                    "a UInt64", [](uint64_t v) { return Value::UInt64(v); }, out);
            case PrimitiveType::Single:
                return ReadBits<uint32_t>(
                    "a Single", [](uint32_t v) { return Value::Single(FromBits<float>(v)); }, out);
            case PrimitiveType::Double:
                return ReadBits<uint64_t>(
                    "a Double", [](uint64_t v) { return Value::Double(FromBits<double>(v)); }, out);
            case PrimitiveType::TimeSpan:
                return ReadBits<uint64_t>(
                    "a TimeSpan", [](uint64_t v) { return Value::MakeTimeSpan(int64_t(v)); }, out);
            case PrimitiveType::DateTime:
                return ReadBits<uint64_t>(
                    "a DateTime", [](uint64_t v) { return Value::MakeDateTime(DateTime::FromRaw(v)); }, out);
            case PrimitiveType::Char: {
                char32_t v = 0;
                if (!ReadChar(v)) return false;
                out = Value::MakeChar(v);
                return true;
            }
            case PrimitiveType::Decimal: {
                std::string text;
                if (!ReadString(text, "a Decimal")) return false;
                out = Value::MakeDecimal(std::move(text));
                return true;
            }
            case PrimitiveType::Null:
            case PrimitiveType::String:
                break;
        }
        return Fail(pos, std::string("primitive type ") + Name(type) + " has no raw value");
    }

    // Counts every value slot against the stream-wide budget.
    bool Spend(uint64_t slots, size_t at) {
        valueCount += slots;
        if (valueCount > options.maxValues) {
            return Fail(at, "the stream describes more than " + std::to_string(options.maxValues) +
                                " member values and array elements");
        }
        return true;
    }

    // ---- header and libraries ----

    bool ReadHeader() {
        uint8_t type = 0;
        if (!ReadU8(type, "the stream header")) {
            return false;
        }
        if (RecordType(type) != RecordType::SerializedStreamHeader) {
            return Fail(0, "stream does not start with a SerializedStreamHeader record (first byte " +
                               std::to_string(type) + ")");
        }
        int32_t rootId = 0;
        int32_t headerId = 0;
        int32_t major = 0;
        int32_t minor = 0;
        if (!ReadI32(rootId, "the stream header") || !ReadI32(headerId, "the stream header") ||
            !ReadI32(major, "the stream header") || !ReadI32(minor, "the stream header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        graph.SetRootId(rootId);
        graph.SetHeaderId(headerId);
        return true;
    }

    bool ReadLibrary(size_t start) {
        int32_t id = 0;
        std::string name;
        if (!ReadI32(id, "a BinaryLibrary record") || !ReadString(name, "a library name")) {
            return false;
        }
        if (!libraries.emplace(id, std::move(name)).second) {
            return Fail(start, "library id " + std::to_string(id) + " defined twice");
        }
        return true;
    }

    bool LookUpLibrary(int32_t id, size_t at, std::string& out) {
        const auto it = libraries.find(id);
        if (it == libraries.end()) {
            return Fail(at, "library id " + std::to_string(id) + " has no BinaryLibrary record before it");
        }
        out = it->second;
        return true;
    }

    // ---- records ----

    bool ReadTopLevelRecords() {
        for (;;) {
            const size_t start = pos;
            if (Remaining() == 0) {
                return Fail(pos, "stream ends before its MessageEnd record");
            }
            const auto type = RecordType(data[pos++]);
            switch (type) {
                case RecordType::MessageEnd:
                    return true;
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary(start)) return false;
                    break;
                default: {
                    int32_t id = 0;
                    if (!DefinesObject(type)) return UnexpectedRecord(type, start, "at the top level");
                    if (!ReadObjectRecord(type, start, 0, false, id)) return false;
                    break;
                }
            }
        }
    }

    bool UnexpectedRecord(RecordType type, size_t start, const char* where) {
        const std::string name = Name(type);
        if (name == "unknown") {
            return Fail(start, "unknown record type " + std::to_string(int(type)));
        }
        if (type == RecordType::MethodCall || type == RecordType::MethodReturn) {
            return Fail(start, "remoting record " + name + " is not supported");
        }
        return Fail(start, "record " + name + " cannot stand " + where);
    }

    // One record in a member or element slot. Sets `slots` to how many slots it fills: 1, or the count of a
    // null run.
    bool ReadValueRecord(uint32_t depth, Value& out, uint32_t& slots) {
        slots = 1;
        for (;;) {
            const size_t start = pos;
            uint8_t raw = 0;
            if (!ReadU8(raw, "a value record")) {
                return false;
            }
            const auto type = RecordType(raw);
            switch (type) {
                case RecordType::BinaryLibrary:
                    // Libraries may be announced just before the inline record that first needs them.
                    if (!ReadLibrary(start)) return false;
                    continue;
                case RecordType::ObjectNull:
                    out = Value::Null();
                    return true;
                case RecordType::ObjectNullMultiple256: {
                    uint8_t count = 0;
                    if (!ReadU8(count, "an ObjectNullMultiple256 record")) return false;
                    if (count == 0) return Fail(start, "ObjectNullMultiple256 with a count of 0");
                    out = Value::Null();
                    slots = count;
                    return true;
                }
                case RecordType::ObjectNullMultiple: {
                    int32_t count = 0;
                    if (!ReadI32(count, "an ObjectNullMultiple record")) return false;
                    if (count < 1) return Fail(start, "ObjectNullMultiple with a count of " + std::to_string(count));
                    out = Value::Null();
                    slots = uint32_t(count);
                    return true;
                }
                case RecordType::MemberReference: {
                    int32_t id = 0;
                    if (!ReadI32(id, "a MemberReference record")) return false;
                    pendingRefs.push_back({id, start});
                    out = Value::Ref(id);
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType primitive{};
                    return ReadPrimitiveType(primitive, "a MemberPrimitiveTyped record") &&
                           ReadPrimitive(primitive, out);
                }
                default: {
                    if (!DefinesObject(type)) return UnexpectedRecord(type, start, "where a value was expected");
                    if (depth >= options.maxDepth) {
                        return Fail(start,
                                    "records nested deeper than " + std::to_string(options.maxDepth) + " levels");
                    }
                    int32_t id = 0;
                    if (!ReadObjectRecord(type, start, depth + 1, true, id)) return false;
                    out = Value::Ref(id);
                    return true;
                }
            }
        }
    }

    // Adds the object before its values are read so that a nested record reusing the id is caught.
    bool Claim(Object object, size_t start) {
        const int32_t id = object.id;
        if (!graph.Insert(std::move(object))) {
            return Fail(start, "object id " + std::to_string(id) + " defined twice");
        }
        return true;
    }

    bool ReadObjectRecord(RecordType type, size_t start, uint32_t depth, bool nested, int32_t& id) {
        switch (type) {
            case RecordType::ClassWithId: {
                int32_t metadataId = 0;
                if (!ReadI32(id, "a ClassWithId record") || !ReadI32(metadataId, "a ClassWithId record")) return false;
                const auto it = metadata.find(metadataId);
                if (it == metadata.end()) {
                    return Fail(start, "ClassWithId refers to metadata id " + std::to_string(metadataId) +
                                           ", which no earlier class record defines");
                }
                return ReadClassValues(start, depth, nested, id, it->second);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                auto info = std::make_shared<ClassInfo>();
                if (!ReadClassInfo(*info, id)) return false;
                const bool withTypes =
                    type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
                info->hasMemberTypes = withTypes;
                if (withTypes) {
                    if (!ReadMemberTypes(*info)) return false;
                } else {
                    info->memberTypes.assign(info->memberNames.size(), MemberType::Object());
                }
                if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                    const size_t at = pos;
                    int32_t libraryId = 0;
                    if (!ReadI32(libraryId, "a class record's library id") ||
                        !LookUpLibrary(libraryId, at, info->libraryName)) {
                        return false;
                    }
                }
                std::shared_ptr<const ClassInfo> shared = std::move(info);
                metadata.emplace(id, shared);
                return ReadClassValues(start, depth, nested, id, shared);
            }
            case RecordType::BinaryObjectString: {
                Object object;
                object.kind = ObjectKind::String;
                if (!ReadI32(object.id, "a BinaryObjectString record") || !ReadString(object.text, "a string")) {
                    return false;
                }
                id = object.id;
                return Claim(std::move(object), start);
            }
            case RecordType::BinaryArray:
                return ReadBinaryArray(start, depth, id);
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadSingleArray(type, start, depth, id);
            default:
                return UnexpectedRecord(type, start, "here");
        }
    }

    bool ReadClassInfo(ClassInfo& info, int32_t& id) {
        int32_t count = 0;
        if (!ReadI32(id, "a class record") || !ReadString(info.name, "a class name") ||
            !ReadCount(count, "member count", 1)) {
            return false;
        }
        info.memberNames.resize(size_t(count));
        for (auto& name : info.memberNames) {
            if (!ReadString(name, "a member name")) return false;
        }
        return true;
    }

    bool ReadBinaryType(BinaryType& out, const char* what) {
        const size_t at = pos;
        uint8_t raw = 0;
        if (!ReadU8(raw, what)) {
            return false;
        }
        if (raw > uint8_t(BinaryType::PrimitiveArray)) {
            return Fail(at, std::string(what) + " has invalid binary type " + std::to_string(raw));
        }
        out = BinaryType(raw);
        return true;
    }

    // The additional type information that follows the binary type enumerations.
    bool ReadAdditionalInfo(MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return ReadPrimitiveType(type.primitive, "a member type");
            case BinaryType::SystemClass:
                return ReadString(type.className, "a system class name");
            case BinaryType::Class: {
                if (!ReadString(type.className, "a class name")) return false;
                const size_t at = pos;
                int32_t libraryId = 0;
                return ReadI32(libraryId, "a class type's library id") &&
                       LookUpLibrary(libraryId, at, type.libraryName);
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return true;
    }

    bool ReadMemberTypes(ClassInfo& info) {
        info.memberTypes.resize(info.memberNames.size());
        for (auto& type : info.memberTypes) {
            if (!ReadBinaryType(type.binaryType, "a member type")) return false;
        }
        for (auto& type : info.memberTypes) {
            if (!ReadAdditionalInfo(type)) return false;
        }
        return true;
    }

    // Fills `count` slots from value records (null runs included) into `out`.
    bool ReadRecordSlots(uint64_t count, uint32_t depth, std::vector<Value>& out, const char* what) {
        out.reserve(size_t(std::min<uint64_t>(count, std::min(Remaining(), ReserveCap))));
        while (out.size() < count) {
            const size_t at = pos;
            Value value;
            uint32_t slots = 1;
            if (!ReadValueRecord(depth, value, slots)) {
                return false;
            }
            const uint64_t left = count - out.size();
            if (slots > left) {
                return Fail(at, "a run of " + std::to_string(slots) + " nulls overruns the " + std::to_string(left) +
                                    " " + what + " left");
            }
            if (!Spend(slots, at)) {
                return false;
            }
            if (slots == 1) {
                out.push_back(std::move(value));
            } else {
                out.resize(out.size() + slots);
            }
        }
        return true;
    }

    bool ReadClassValues(size_t start, uint32_t depth, bool nested, int32_t id,
                         const std::shared_ptr<const ClassInfo>& info) {
        Object object;
        object.kind = ObjectKind::Class;
        object.id = id;
        object.classInfo = info;
        object.inlineValue = nested;
        if (!Claim(std::move(object), start)) {
            return false;
        }
        std::vector<Value> values;
        const size_t count = info->memberNames.size();
        values.reserve(std::min(count, std::min(Remaining(), ReserveCap)));
        while (values.size() < count) {
            const size_t index = values.size();
            const MemberType& type = info->memberTypes[index];
            const size_t at = pos;
            if (type.binaryType == BinaryType::Primitive) {
                Value value;
                if (!Spend(1, at) || !ReadPrimitive(type.primitive, value)) {
                    return false;
                }
                values.push_back(std::move(value));
                continue;
            }
            Value value;
            uint32_t slots = 1;
            if (!ReadValueRecord(depth, value, slots)) {
                return false;
            }
            if (slots > count - index) {
                return Fail(
                    at, "a run of " + std::to_string(slots) + " nulls overruns the members of " + Quote(info->name));
            }
            // A primitive member has no null form, so a run may not reach one.
            for (size_t covered = index + 1; covered < index + slots; ++covered) {
                if (info->memberTypes[covered].binaryType == BinaryType::Primitive) {
                    return Fail(at, "a run of nulls covers the primitive member " + Quote(info->memberNames[covered]) +
                                        " of " + Quote(info->name));
                }
            }
            if (!Spend(slots, at)) {
                return false;
            }
            if (slots == 1) {
                values.push_back(std::move(value));
            } else {
                values.resize(values.size() + slots);
            }
        }
        graph.Find(id)->values = std::move(values);
        return true;
    }

    bool ReadPrimitiveSlots(PrimitiveType type, uint64_t count, std::vector<Value>& out) {
        const size_t at = pos;
        if (count * MinSize(type) > Remaining()) {
            return Fail(at, "array of " + std::to_string(count) + " " + Name(type) + " values exceeds the " +
                                std::to_string(Remaining()) + " bytes left");
        }
        if (!Spend(count, at)) {
            return false;
        }
        out.resize(size_t(count));
        for (auto& value : out) {
            if (!ReadPrimitive(type, value)) return false;
        }
        return true;
    }

    bool ReadSingleArray(RecordType type, size_t start, uint32_t depth, int32_t& id) {
        Object object;
        object.kind = ObjectKind::Array;
        int32_t length = 0;
        // No byte-count check here: null runs let object and string arrays be far longer than their bytes, and
        // primitive arrays are checked against the bytes left once their element type is known.
        if (!ReadI32(object.id, "an array record") || !ReadCount(length, "array length", 0)) {
            return false;
        }
        id = object.id;
        if (uint64_t(length) > options.maxValues) {
            return Fail(start, "array of more than " + std::to_string(options.maxValues) + " elements");
        }
        object.arrayType = BinaryArrayType::Single;
        object.lengths = {length};
        if (type == RecordType::ArraySinglePrimitive) {
            object.elementType.binaryType = BinaryType::Primitive;
            if (!ReadPrimitiveType(object.elementType.primitive, "an ArraySinglePrimitive record")) return false;
        } else {
            object.elementType = type == RecordType::ArraySingleString ? MemberType::String() : MemberType::Object();
        }
        const MemberType elementType = object.elementType;
        if (!Claim(std::move(object), start)) {
            return false;
        }
        std::vector<Value> values;
        const bool ok = elementType.binaryType == BinaryType::Primitive
                            ? ReadPrimitiveSlots(elementType.primitive, uint64_t(length), values)
                            : ReadRecordSlots(uint64_t(length), depth, values, "elements");
        if (!ok) {
            return false;
        }
        graph.Find(id)->values = std::move(values);
        return true;
    }

    bool ReadBinaryArray(size_t start, uint32_t depth, int32_t& id) {
        Object object;
        object.kind = ObjectKind::Array;
        uint8_t shape = 0;
        int32_t rank = 0;
        if (!ReadI32(object.id, "a BinaryArray record") || !ReadU8(shape, "a BinaryArray record")) {
            return false;
        }
        id = object.id;
        if (shape > uint8_t(BinaryArrayType::RectangularOffset)) {
            return Fail(start, "BinaryArray has invalid array type " + std::to_string(shape));
        }
        object.arrayType = BinaryArrayType(shape);
        const size_t rankAt = pos;
        if (!ReadI32(rank, "a BinaryArray record")) {
            return false;
        }
        if (rank < 1 || rank > 32) {
            return Fail(rankAt, "BinaryArray rank " + std::to_string(rank) + " is outside 1 to 32");
        }
        object.lengths.resize(size_t(rank));
        for (auto& length : object.lengths) {
            if (!ReadCount(length, "array length", 0)) return false;
        }
        const uint64_t total = Object::ElementCount(object.lengths, options.maxValues);
        if (total > options.maxValues) {
            return Fail(start, "array of more than " + std::to_string(options.maxValues) + " elements");
        }
        if (HasLowerBounds(object.arrayType)) {
            object.lowerBounds.resize(size_t(rank));
            for (auto& bound : object.lowerBounds) {
                if (!ReadI32(bound, "a BinaryArray lower bound")) return false;
            }
        }
        if (!ReadBinaryType(object.elementType.binaryType, "a BinaryArray element type") ||
            !ReadAdditionalInfo(object.elementType)) {
            return false;
        }
        const MemberType elementType = object.elementType;
        if (!Claim(std::move(object), start)) {
            return false;
        }
        std::vector<Value> values;
        const bool ok = elementType.binaryType == BinaryType::Primitive
                            ? ReadPrimitiveSlots(elementType.primitive, total, values)
                            : ReadRecordSlots(total, depth, values, "elements");
        if (!ok) {
            return false;
        }
        graph.Find(id)->values = std::move(values);
        return true;
    }

    bool ResolveReferences() {
        if (!graph.Root()) {
            return Fail(1, "root object id " + std::to_string(graph.RootId()) + " is not in the stream");
        }
        for (const auto& ref : pendingRefs) {
            if (!graph.Find(ref.id)) {
                return Fail(ref.offset, "MemberReference to object id " + std::to_string(ref.id) +
                                            ", which the stream never defines");
            }
        }
        return true;
    }

    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    ReaderOptions options;
    Graph graph;
    std::optional<Error> error;
    std::unordered_map<int32_t, std::string> libraries;
    std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata;
    std::vector<PendingRef> pendingRefs;
    uint64_t valueCount = 0;
};

}  // namespace

Result<Graph> Reader::Read(std::span<const uint8_t> bytes, const ReaderOptions& options) {
    try {
        Parser parser(bytes, options);
        return parser.Run();
    } catch (const std::bad_alloc&) {
        return Error{"out of memory while reading the stream", std::nullopt};
    } catch (const std::exception& e) {
        return Error{std::string("unexpected failure while reading the stream: ") + e.what(), std::nullopt};
    }
}

}  // namespace engine::nrbf
