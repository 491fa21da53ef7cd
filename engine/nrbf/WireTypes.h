// The enumerations of the [MS-NRBF] binary format: record, member, primitive and array kinds.
#pragma once

#include <cstdint>

namespace engine::nrbf {

// Record kinds as they appear in the first byte of every record.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class member or an array element is typed.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The primitive types; 4 is unused by the format, Null and String only occur in remoting messages.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The shape of a BinaryArray record.
enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Names for messages and JSON; "unknown" for values outside the enumeration.
const char* Name(RecordType type);
const char* Name(BinaryType type);
const char* Name(PrimitiveType type);
const char* Name(BinaryArrayType type);

// True for the primitive types that can be written as a raw value (all but Null and String).
bool IsValuePrimitive(PrimitiveType type);

// True for the array shapes that carry lower bounds.
bool HasLowerBounds(BinaryArrayType type);

}  // namespace engine::nrbf
