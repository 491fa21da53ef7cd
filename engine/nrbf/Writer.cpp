// The [MS-NRBF] writer: renumbers the graph in BinaryFormatter's order (root, then a first-in first-out queue
// of referenced objects) and emits its records with the same record choices .NET makes.
#include "engine/nrbf/Writer.h"

#include <cstring>
#include <deque>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine::nrbf {
namespace {

// Turns a graph into one byte stream in a single pass: header, root record, the records of queued
// objects, then the end marker. Writing a record walks its slots; a reference slot is either
// expanded in place (an inline class or a string met for the first time) or becomes a
// MemberReference, and a new target joins the queue. Ids come from one counter along the way, so
// the order of look-ups decides the numbering. The maps of ids, libraries and class metadata let
// later records refer back to earlier ones. A failing step stores an error and returns false up to
// Run.
class Emitter {
public:
    Emitter(const Graph& source, const WriterOptions& writerOptions) : graph(source), options(writerOptions) {}

    // Meant for one call per Emitter: the counter and maps are not reset, and the output buffer is
    // moved out at the end.
    Result<std::vector<uint8_t>> Run() {
        // Typical records take a few dozen bytes; every reached object gets an id.
        out.reserve(256 + graph.Size() * 64);
        assigned.reserve(graph.Size());
        const Object* root = graph.Root();
        if (!root) {
            return Error{"the root id " + std::to_string(graph.RootId()) + " names no object of the graph", {}};
        }
        bool isNew = false;
        int32_t rootId = 0;
        // The header holds the root's id, so the id is taken before any byte is written. The
        // counter starts at 1, which makes it the root's id.
        if (!TakeId(root->id, isNew, rootId)) {
            return *error;
        }
        U8(uint8_t(RecordType::SerializedStreamHeader));
        I32(rootId);
        I32(graph.HeaderId());
        // The format's major version 1 and minor version 0 close the 17-byte header.
        I32(1);
        I32(0);
        bool ok = WriteRecord(*root, rootId, 0);
        // Writing a record can append to the queue, so the loop runs until no newly reached object
        // is left. An object is queued only at its first look-up, which is why cycles end. Depth
        // restarts at 0 for each queued record, so a long chain of references does not deepen the
        // call stack.
        while (ok && !queue.empty()) {
            const int32_t sourceId = queue.front();
            queue.pop_front();
            // Both look-ups succeed: an object is queued only after it was found in the graph and
            // given its id.
            ok = WriteRecord(*graph.Find(sourceId), assigned.at(sourceId), 0);
        }
        // Every false result starts in Fail, so the error is set here.
        if (!ok) {
            return *error;
        }
        U8(uint8_t(RecordType::MessageEnd));
        return std::move(out);
    }

private:
    // Ties class metadata to the record that wrote it. The pointer is not owned and points into
    // the graph.
    struct Metadata {
        const ClassInfo* info;
        int32_t id;
    };

    // ---- output ----

    void U8(uint8_t v) { out.push_back(v); }
    // Writes the low count bytes of v, lowest first, whatever the byte order of the host: 0x0102
    // with count 2 gives 02 01.
    void LittleEndian(uint64_t v, size_t count) {
        const size_t at = out.size();
        out.resize(at + count);
        for (size_t i = 0; i < count; ++i) {
            out[at + i] = uint8_t(v >> (8 * i));
        }
    }
    void I32(int32_t v) { LittleEndian(uint32_t(v), 4); }

    // Keeps the first error if called again, and returns false so that callers can fail in one
    // statement.
    bool Fail(std::string message) {
        if (!error) {
            error = Error{std::move(message), std::nullopt};
        }
        return false;
    }

    // Writes the length in bytes, not characters, then the text. The length goes out seven bits at
    // a time, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    bool String(const std::string& text) {
        // The check comes before the narrowing cast below, and it keeps the length prefix within
        // five bytes.
        if (text.size() > size_t(INT32_MAX)) {
            return Fail("a string of " + std::to_string(text.size()) + " bytes is too long for the format");
        }
        auto length = uint32_t(text.size());
        // The body runs at least once, so an empty string still gets its single length byte of 0.
        do {
            uint8_t byte = length & 0x7F;
            length >>= 7;
            if (length != 0) {
                byte |= 0x80;
            }
            U8(byte);
        } while (length != 0);
        out.insert(out.end(), text.begin(), text.end());
        return true;
    }

    // Ids follow BinaryFormatter's counter: every look-up of a reference-type object advances it, even for an
    // object that already has an id, unless it is the object looked up last; new objects take the value before
    // the step. Value types take the negated step without becoming the "last" object; libraries take a step too.
    bool Step(int32_t& value) {
        // Stopping one short of the maximum keeps the increment from overflowing, and every id
        // handed out can be negated for value types.
        if (counter == INT32_MAX) {
            return Fail("the graph needs more object ids than the format has");
        }
        value = counter++;
        return true;
    }

    // Returns the stream id of a graph object, with isNew telling the caller whether its record
    // still has to be written. If the counter is at 2 and slots refer to A, A, B, A, then A gets
    // 2, the repeat costs nothing, B gets 3, and the last look-up of A uses up 4 but still returns
    // 2. The next new object gets 5.
    bool TakeId(int32_t sourceId, bool& isNew, int32_t& id) {
        if (hasPrevious && sourceId == previousSource) {
            isNew = false;
            id = previousId;
            return true;
        }
        int32_t candidate = 0;
        // The step is spent before it is known whether the object is new; that is where the gaps
        // in the numbering come from.
        if (!Step(candidate)) {
            return false;
        }
        // emplace leaves an existing entry alone, so a known object keeps its first id and the
        // candidate is dropped.
        const auto [it, inserted] = assigned.emplace(sourceId, candidate);
        isNew = inserted;
        id = it->second;
        hasPrevious = true;
        previousSource = sourceId;
        previousId = id;
        return true;
    }

    // ---- context for messages ----

    static std::string Describe(const Object& object) {
        std::string text = "object " + std::to_string(object.id);
        // The null test matters because WriteClass calls this to report an object without class
        // information.
        if (object.kind == ObjectKind::Class && object.classInfo) {
            text += " (" + object.classInfo->name + ")";
        }
        return text;
    }

    static std::string Slot(const Object& holder, size_t index) {
        // The bounds test lets this name a slot even when the member names are too few; it then
        // falls back to the index.
        if (holder.kind == ObjectKind::Class && holder.classInfo && index < holder.classInfo->memberNames.size()) {
            return "member '" + holder.classInfo->memberNames[index] + "' of " + Describe(holder);
        }
        return "element " + std::to_string(index) + " of " + Describe(holder);
    }

    static std::string Describe(const Value& value) {
        switch (value.Kind()) {
            case ValueKind::Null:
                return "null";
            case ValueKind::Reference:
                return "a reference";
            case ValueKind::Primitive:
                return std::string("a ") + Name(value.Primitive());
        }
        return "a value";
    }

    // ---- libraries and class metadata ----

    bool EnsureLibrary(const std::string& name) {
        // Writes a BinaryLibrary record once per name. It is a whole record, so callers must come
        // here before the type byte of the record that needs the library. A known name changes no
        // state.
        if (libraries.count(name) != 0) {
            return true;
        }
        int32_t id = 0;
        if (!Step(id)) {
            return false;
        }
        // A new library also ends the run of repeated look-ups: the object looked up just before
        // it costs a step when it is looked up again. Without the reset, the ids after that would
        // be lower by one.
        hasPrevious = false;
        libraries.emplace(name, id);
        U8(uint8_t(RecordType::BinaryLibrary));
        I32(id);
        return String(name);
    }

    // Writes what a type needs beyond its binary type byte. For a Class type the library must
    // already have gone through EnsureLibrary, since at() throws on an unknown name.
    bool WriteAdditionalInfo(const MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                // Rejects Null and String as well, which are enumerators but have no raw form.
                if (!IsValuePrimitive(type.primitive)) {
                    return Fail(std::string("member type with invalid primitive type ") +
                                std::to_string(int(type.primitive)));
                }
                U8(uint8_t(type.primitive));
                return true;
            case BinaryType::SystemClass:
                return String(type.className);
            case BinaryType::Class:
                if (!String(type.className)) return false;
                I32(libraries.at(type.libraryName));
                return true;
            // For these the binary type byte says everything, so nothing is added.
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return Fail("member type with invalid binary type " + std::to_string(int(type.binaryType)));
    }

    // The id of the record that first wrote this metadata; graphs share ClassInfo objects, so the pointer
    // usually decides, and equal metadata in separate objects is found by value.
    std::optional<int32_t> FindMetadata(const ClassInfo& info) {
        if (const auto it = metadataByPointer.find(&info); it != metadataByPointer.end()) {
            return it->second;
        }
        // The key only narrows the search: classes of the same name and library can differ in
        // their members, so each candidate in the bucket is compared in full.
        const auto it = metadata.find(info.libraryName + '\n' + info.name);
        if (it == metadata.end()) {
            return std::nullopt;
        }
        for (const auto& entry : it->second) {
            if (*entry.info == info) {
                // Remembers this pointer too, so further objects sharing the ClassInfo skip the
                // comparison.
                metadataByPointer.emplace(&info, entry.id);
                return entry.id;
            }
        }
        return std::nullopt;
    }

    // ---- records ----

    bool WriteRecord(const Object& object, int32_t id, uint32_t depth) {
        switch (object.kind) {
            case ObjectKind::String:
                U8(uint8_t(RecordType::BinaryObjectString));
                I32(id);
                return String(object.text);
            case ObjectKind::Class:
                return WriteClass(object, id, depth);
            case ObjectKind::Array:
                return WriteArray(object, id, depth);
        }
        return Fail(Describe(object) + " has an invalid kind");
    }

    // Writes libraries, then the class description or a link to an earlier one, then the member
    // values. The id is negative for an object written inline.
    bool WriteClass(const Object& object, int32_t id, uint32_t depth) {
        if (!object.classInfo) {
            return Fail(Describe(object) + " has no class information");
        }
        const ClassInfo& info = *object.classInfo;
        const size_t count = info.memberNames.size();
        // The three lists are walked with one index below, so they must be equally long. Member
        // types are read there even when hasMemberTypes is false, so they need entries in that
        // case too.
        if (info.memberTypes.size() != count || object.values.size() != count) {
            return Fail(Describe(object) + " has " + std::to_string(count) + " member names, " +
                        std::to_string(info.memberTypes.size()) + " member types and " +
                        std::to_string(object.values.size()) + " values");
        }
        // Library records have to be complete before this record's type byte. For an inline object
        // they therefore land between the holder's member values, directly ahead of the class
        // record.
        if (!info.IsSystem() && !EnsureLibrary(info.libraryName)) {
            return false;
        }
        if (info.hasMemberTypes) {
            for (const auto& type : info.memberTypes) {
                if (type.binaryType == BinaryType::Class && !EnsureLibrary(type.libraryName)) return false;
            }
        }
        // Known metadata shrinks to the id of the record that described it. That id is negative
        // when the description came with an inline object.
        if (const std::optional<int32_t> seen = FindMetadata(info)) {
            U8(uint8_t(RecordType::ClassWithId));
            I32(id);
            I32(*seen);
        } else {
            RecordType type{};
            if (info.IsSystem()) {
                type = info.hasMemberTypes ? RecordType::SystemClassWithMembersAndTypes
                                           : RecordType::SystemClassWithMembers;
            } else {
                type = info.hasMemberTypes ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers;
            }
            U8(uint8_t(type));
            I32(id);
            if (!String(info.name)) return false;
            I32(int32_t(count));
            for (const auto& name : info.memberNames) {
                if (!String(name)) return false;
            }
            if (info.hasMemberTypes) {
                // The format puts all binary type bytes first and the additional information after
                // them, both in member order, hence two loops.
                for (const auto& memberType : info.memberTypes) {
                    U8(uint8_t(memberType.binaryType));
                }
                for (const auto& memberType : info.memberTypes) {
                    if (!WriteAdditionalInfo(memberType)) return false;
                }
            }
            // The library id closes the description, directly before the first member value.
            if (!info.IsSystem()) {
                I32(libraries.at(info.libraryName));
            }
            // Registered before the values are written, so an inline member of the same class can
            // already use ClassWithId.
            metadata[info.libraryName + '\n' + info.name].push_back({&info, id});
            metadataByPointer.emplace(&info, id);
        }
        for (size_t i = 0; i < count; ++i) {
            // Without declared member types nothing tells a reader a value's width, so each value
            // goes out as a record carrying its own type.
            const bool raw = info.hasMemberTypes && info.memberTypes[i].binaryType == BinaryType::Primitive;
            if (!WriteSlot(raw, info.memberTypes[i].primitive, object.values[i], depth, object, i)) {
                return false;
            }
        }
        return true;
    }

    // Checks the array's shape first, then picks the most compact record that can express it, then
    // writes the elements.
    bool WriteArray(const Object& object, int32_t id, uint32_t depth) {
        const size_t rank = object.lengths.size();
        // 32 is the highest rank .NET allows. The lower limit also makes lengths[0] below valid.
        if (rank < 1 || rank > 32) {
            return Fail(Describe(object) + " has rank " + std::to_string(rank) + ", outside 1 to 32");
        }
        for (const int32_t length : object.lengths) {
            if (length < 0) {
                return Fail(Describe(object) + " has a negative length");
            }
        }
        // The elements follow without a count of their own, so the lengths alone must account for
        // every stored value.
        if (Object::ElementCount(object.lengths, object.values.size()) != object.values.size()) {
            return Fail(Describe(object) + " has " + std::to_string(object.values.size()) +
                        " elements, which its lengths do not describe");
        }
        const bool offset = HasLowerBounds(object.arrayType);
        // The bounds are written without a count, so a missing or stray one would shift everything
        // after it.
        if (offset ? object.lowerBounds.size() != rank : !object.lowerBounds.empty()) {
            return Fail(Describe(object) + " has lower bounds that do not match its array type");
        }
        const MemberType& element = object.elementType;
        // The compact records have no fields for shape, rank or lower bounds, so only a plain
        // one-dimensional array qualifies.
        const bool single = object.arrayType == BinaryArrayType::Single && rank == 1;
        const bool raw = element.binaryType == BinaryType::Primitive;
        // The compact path writes the primitive type itself, without the check in
        // WriteAdditionalInfo.
        if (raw && !IsValuePrimitive(element.primitive)) {
            return Fail(Describe(object) + " has an invalid primitive element type");
        }
        if (single && raw) {
            U8(uint8_t(RecordType::ArraySinglePrimitive));
            I32(id);
            I32(object.lengths[0]);
            U8(uint8_t(element.primitive));
        } else if (single && element.binaryType == BinaryType::String) {
            U8(uint8_t(RecordType::ArraySingleString));
            I32(id);
            I32(object.lengths[0]);
        } else if (single && element.binaryType == BinaryType::Object) {
            U8(uint8_t(RecordType::ArraySingleObject));
            I32(id);
            I32(object.lengths[0]);
        } else {
            // As with classes, the library record must precede the array record, and
            // WriteAdditionalInfo then looks up its id.
            if (element.binaryType == BinaryType::Class && !EnsureLibrary(element.libraryName)) {
                return false;
            }
            U8(uint8_t(RecordType::BinaryArray));
            I32(id);
            U8(uint8_t(object.arrayType));
            I32(int32_t(rank));
            for (const int32_t length : object.lengths) {
                I32(length);
            }
            for (const int32_t bound : object.lowerBounds) {
                I32(bound);
            }
            U8(uint8_t(element.binaryType));
            if (!WriteAdditionalInfo(element)) {
                return false;
            }
        }
        // Raw elements are packed with no record bytes between them, so there is no way to write a
        // null; WriteSlot fails on one.
        if (raw) {
            for (size_t i = 0; i < object.values.size(); ++i) {
                if (!WriteSlot(true, element.primitive, object.values[i], depth, object, i)) return false;
            }
            return true;
        }
        for (size_t i = 0; i < object.values.size();) {
            if (!object.values[i].IsNull()) {
                if (!WriteValueRecord(object.values[i], depth, object, i)) return false;
                ++i;
                continue;
            }
            // Consecutive nulls collapse into one record: one byte for a single null, two bytes
            // for 2 to 255, five from 256 up. A run of 300 becomes 0E 2C 01 00 00. The values form
            // one flat list, so a run may cross the rows of a rectangular array.
            size_t end = i;
            while (end < object.values.size() && object.values[end].IsNull()) {
                ++end;
            }
            const size_t run = end - i;
            if (run == 1) {
                U8(uint8_t(RecordType::ObjectNull));
            } else if (run < 256) {
                U8(uint8_t(RecordType::ObjectNullMultiple256));
                U8(uint8_t(run));
            } else {
                U8(uint8_t(RecordType::ObjectNullMultiple));
                I32(int32_t(run));
            }
            i = end;
        }
        return true;
    }

    // A member or element: raw when its declared type is a primitive, otherwise a record.
    bool WriteSlot(bool raw, PrimitiveType declared, const Value& value, uint32_t depth, const Object& holder,
                   size_t index) {
        if (!raw) {
            return WriteValueRecord(value, depth, holder, index);
        }
        // A raw value carries no type tag, so the types must match exactly: an Int16 in an Int32
        // slot would write two bytes where four are expected and misalign the rest.
        if (!value.IsPrimitive() || value.Primitive() != declared) {
            return Fail(Slot(holder, index) + " is typed " + Name(declared) + " but holds " + Describe(value));
        }
        return WritePrimitive(value, holder, index);
    }

    // Writes a slot as a record that describes itself. Nulls are written one by one here; only
    // WriteArray merges them into runs.
    bool WriteValueRecord(const Value& value, uint32_t depth, const Object& holder, size_t index) {
        switch (value.Kind()) {
            case ValueKind::Null:
                U8(uint8_t(RecordType::ObjectNull));
                return true;
            case ValueKind::Primitive:
                U8(uint8_t(RecordType::MemberPrimitiveTyped));
                U8(uint8_t(value.Primitive()));
                return WritePrimitive(value, holder, index);
            case ValueKind::Reference:
                break;
        }
        // Looked up before any id is taken, so a dangling reference uses none.
        const Object* target = graph.Find(value.RefId());
        if (!target) {
            return Fail(Slot(holder, index) + " refers to object id " + std::to_string(value.RefId()) +
                        ", which the graph does not hold");
        }
        // The root is always a record of its own (id 1), whatever the flag says; it is referred to like any other.
        if (target->kind == ObjectKind::Class && target->inlineValue && target->id != graph.RootId()) {
            // .NET never refers to a value type twice; should a graph do so, later uses refer to the first.
            if (const auto it = assigned.find(target->id); it != assigned.end()) {
                U8(uint8_t(RecordType::MemberReference));
                I32(it->second);
                return true;
            }
            // Inline objects are written by recursion, so this limit bounds the call stack. With a
            // limit of 1, a queued object may hold an inline object, but that one may not hold
            // another.
            if (depth >= options.maxDepth) {
                return Fail(Slot(holder, index) + " nests inline objects deeper than " +
                            std::to_string(options.maxDepth) + " levels");
            }
            // With the counter at 5 the inline object gets -5 and the next step gives 6. TakeId is
            // bypassed, so the object remembered as looked up last stays as it was.
            int32_t step = 0;
            if (!Step(step)) {
                return false;
            }
            // Recorded before the members are written, so an inline object that reaches itself
            // becomes a MemberReference instead of endless recursion.
            assigned.emplace(target->id, -step);
            return WriteClass(*target, -step, depth + 1);
        }
        bool isNew = false;
        int32_t id = 0;
        if (!TakeId(target->id, isNew, id)) {
            return false;
        }
        // A string's first use carries its text in place; later uses refer to it. It holds no
        // further records but still counts as a level, as it does for the reader's depth limit.
        if (target->kind == ObjectKind::String && isNew) {
            if (depth >= options.maxDepth) {
                return Fail(Slot(holder, index) + " nests a string deeper than " + std::to_string(options.maxDepth) +
                            " levels");
            }
            return WriteRecord(*target, id, depth + 1);
        }
        // A new class object or array is only queued, so the reference below points forward to a
        // record that comes later.
        if (isNew) {
            queue.push_back(target->id);
        }
        U8(uint8_t(RecordType::MemberReference));
        I32(id);
        return true;
    }

    // Writes the bare value without a type byte. The type comes from the variant's own index, so
    // each get_if below matches and its pointer is not null.
    bool WritePrimitive(const Value& value, const Object& holder, size_t index) {
        const auto& storage = value.Raw();
        switch (value.Primitive()) {
            case PrimitiveType::Boolean:
                U8(*std::get_if<bool>(&storage) ? 1 : 0);
                return true;
            case PrimitiveType::Byte:
                U8(*std::get_if<uint8_t>(&storage));
                return true;
            case PrimitiveType::SByte:
                U8(uint8_t(*std::get_if<int8_t>(&storage)));
                return true;
            case PrimitiveType::Int16:
                LittleEndian(uint16_t(*std::get_if<int16_t>(&storage)), 2);
                return true;
            case PrimitiveType::UInt16:
                LittleEndian(*std::get_if<uint16_t>(&storage), 2);
                return true;
            case PrimitiveType::Int32:
                LittleEndian(uint32_t(*std::get_if<int32_t>(&storage)), 4);
                return true;
            case PrimitiveType::UInt32:
                LittleEndian(*std::get_if<uint32_t>(&storage), 4);
                return true;
            case PrimitiveType::Int64:
                LittleEndian(uint64_t(*std::get_if<int64_t>(&storage)), 8);
                return true;
            case PrimitiveType::UInt64:
                LittleEndian(*std::get_if<uint64_t>(&storage), 8);
                return true;
            case PrimitiveType::TimeSpan:
                LittleEndian(uint64_t(std::get_if<TimeSpan>(&storage)->ticks), 8);
                return true;
            case PrimitiveType::Single: {
                // Copying the bits keeps negative zero and NaN payloads exactly as they are in the
                // graph.
                uint32_t bits = 0;
                std::memcpy(&bits, std::get_if<float>(&storage), sizeof bits);
                LittleEndian(bits, 4);
                return true;
            }
            case PrimitiveType::Double: {
                uint64_t bits = 0;
                std::memcpy(&bits, std::get_if<double>(&storage), sizeof bits);
                LittleEndian(bits, 8);
                return true;
            }
            case PrimitiveType::DateTime: {
                const DateTime& date = *std::get_if<DateTime>(&storage);
                // Raw() masks the ticks and shifts the kind, so bad values would silently turn
                // into another date: kind 4 would lose its bit and come out as Unspecified.
                if (date.ticks < 0 || uint64_t(date.ticks) > DateTime::TickMask || uint8_t(date.kind) > 3) {
                    return Fail(Slot(holder, index) +
                                " holds a DateTime outside the 62-bit tick range or with an invalid kind");
                }
                LittleEndian(date.Raw(), 8);
                return true;
            }
            case PrimitiveType::Decimal:
                return String(std::get_if<Decimal>(&storage)->text);
            case PrimitiveType::Char:
                return WriteChar(std::get_if<Char>(&storage)->codePoint, holder, index);
            case PrimitiveType::Null:
            case PrimitiveType::String:
                break;
        }
        return Fail(Slot(holder, index) + " holds a value of no primitive type");
    }

    // Encodes the code point as one to four bytes of UTF-8. There is no length prefix, because the
    // first byte tells how many follow.
    bool WriteChar(char32_t c, const Object& holder, size_t index) {
        if (c < 0x80) {
            U8(uint8_t(c));
        } else if (c < 0x800) {
            // U+00E9 gives C3 A9: the top bits, 3, go into the lead byte and the low six, 0x29,
            // into the next.
            U8(uint8_t(0xC0 | (c >> 6)));
            U8(uint8_t(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            U8(uint8_t(0xE0 | (c >> 12)));
            U8(uint8_t(0x80 | ((c >> 6) & 0x3F)));
            U8(uint8_t(0x80 | (c & 0x3F)));
        } else if (c <= 0x10FFFF) {
            // U+1F600 gives F0 9F 98 80.
            U8(uint8_t(0xF0 | (c >> 18)));
            U8(uint8_t(0x80 | ((c >> 12) & 0x3F)));
            U8(uint8_t(0x80 | ((c >> 6) & 0x3F)));
            U8(uint8_t(0x80 | (c & 0x3F)));
        } else {
            return Fail(Slot(holder, index) + " holds a Char beyond U+10FFFF");
        }
        return true;
    }

    // Held by reference, with pointers to its ClassInfo objects kept in the maps below, so the
    // graph must stay alive and unchanged during Run.
    const Graph& graph;
    WriterOptions options;
    std::vector<uint8_t> out;
    std::optional<Error> error;
    // The next id to hand out. Objects, inline objects and libraries share it, so no two of them
    // get the same number, even ignoring the sign.
    int32_t counter = 1;
    // The three previous fields belong together; the other two mean something only while this is
    // true.
    bool hasPrevious = false;
    int32_t previousSource = 0;
    int32_t previousId = 0;
    std::unordered_map<int32_t, int32_t> assigned;  // graph id -> id in the stream
    std::deque<int32_t> queue;                      // graph ids referred to but not yet written
    // Library name to the id of its BinaryLibrary record.
    std::unordered_map<std::string, int32_t> libraries;
    // Keyed by library and class name, with one entry per distinct member layout written.
    std::unordered_map<std::string, std::vector<Metadata>> metadata;
    std::unordered_map<const ClassInfo*, int32_t> metadataByPointer;
};

}  // namespace

// Each call builds its own Emitter, so nothing carries over between streams. Exceptions from the
// containers stop here and become errors; bad_alloc is caught first because it derives from
// std::exception.
Result<std::vector<uint8_t>> Writer::Write(const Graph& graph, const WriterOptions& options) {
    try {
        Emitter emitter(graph, options);
        return emitter.Run();
    } catch (const std::bad_alloc&) {
        return Error{"out of memory while writing the stream", std::nullopt};
    } catch (const std::exception& e) {
        return Error{std::string("unexpected failure while writing the stream: ") + e.what(), std::nullopt};
    }
}

}  // namespace engine::nrbf
