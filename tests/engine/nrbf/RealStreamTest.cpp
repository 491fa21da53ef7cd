// The streams written by the real .NET and Mono BinaryFormatter decode to the values their README documents,
// and our writer reproduces the .NET ones byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/GraphComparer.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/StreamFiles.h"
#include "tests/support/TestFiles.h"

namespace engine::nrbf {
namespace {

using test::LoadStream;
using test::ReadStream;

const std::string ProgramLibrary = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Dereferences a value that must name an object.
const Object& Target(const Graph& graph, const Value* value) {
    // The fallback is static because the function returns a reference, which must outlive the
    // call. ASSERT macros cannot be used here, as they need a function that returns void.
    static const Object none;
    EXPECT_NE(value, nullptr);
    const Object* object = value ? graph.Deref(*value) : nullptr;
    EXPECT_NE(object, nullptr);
    return object ? *object : none;
}

// Looks a member up by name and fails with that name in the message. The result refers into the
// object, so the graph must outlive it.
const Value& MemberOf(const Object& object, const char* name) {
    static const Value none;
    const Value* value = object.Member(name);
    EXPECT_NE(value, nullptr) << "no member " << name;
    return value ? *value : none;
}

// Reads a value as exactly the type asked for. The expectation fails when As gives a null pointer,
// and the caller then gets a default T.
template <class T>
T As(const Value& value) {
    const T* v = value.As<T>();
    EXPECT_NE(v, nullptr);
    return v ? *v : T{};
}

// Strings are objects of the graph with ids of their own, so reading one takes the graph as well
// as the value. A null pointer is a failure, which keeps a null value distinct from an empty
// string.
std::string Text(const Graph& graph, const Value& value) {
    const std::string* text = graph.StringOf(value);
    EXPECT_NE(text, nullptr);
    return text ? *text : std::string();
}

TEST(RealStream, PrimitivesOfEveryType) {
    const Graph graph = ReadStream("tvarney_primitives.bin");
    const Object& root = *graph.Root();
    EXPECT_EQ(root.classInfo->name, "TestData.Primitives");
    EXPECT_EQ(root.classInfo->libraryName, ProgramLibrary);
    EXPECT_EQ(As<bool>(MemberOf(root, "bool_v")), true);
    EXPECT_EQ(As<uint8_t>(MemberOf(root, "byte_v")), 75);
    EXPECT_EQ(As<int8_t>(MemberOf(root, "sbyte_v")), -39);
    EXPECT_EQ(As<int16_t>(MemberOf(root, "short_v")), -30754);
    EXPECT_EQ(As<uint16_t>(MemberOf(root, "ushort_v")), 61937);
    EXPECT_EQ(As<int32_t>(MemberOf(root, "int_v")), -2019964829);
    EXPECT_EQ(As<uint32_t>(MemberOf(root, "uint_v")), 4082738291u);
    EXPECT_EQ(As<int64_t>(MemberOf(root, "long_v")), -9122372936854775843LL);
    EXPECT_EQ(As<uint64_t>(MemberOf(root, "ulong_v")), 17446744973709521615ULL);
    // The literal needs its f suffix. The double 745.01 differs from the nearest float, so an
    // exact comparison with it would fail.
    EXPECT_EQ(As<float>(MemberOf(root, "float_v")), 745.01f);
    EXPECT_EQ(As<double>(MemberOf(root, "double_v")), 829.0192);
    // Decimals are kept as text. This one has 28 digits, more than a double can hold.
    EXPECT_EQ(As<Decimal>(MemberOf(root, "decimal_v")).text, "4310865659943.575646355933126");
    const DateTime date = As<DateTime>(MemberOf(root, "datetime_v"));
    EXPECT_EQ(date.ticks, 1010101010);
    EXPECT_EQ(date.kind, DateTimeKind::Local);
    // The raw form packs the kind into the top two bits and the ticks into the lower 62. The ticks
    // 1010101010 are 0x3C34EB12, and binary 10 on top for Local gives the leading 8.
    EXPECT_EQ(date.Raw(), 0x800000003C34EB12ULL);
    EXPECT_EQ(As<TimeSpan>(MemberOf(root, "timespan_v")).ticks, 324161010);
}

TEST(RealStream, PrimitiveArrays) {
    const Graph graph = ReadStream("tvarney_primitive_arrays.bin");
    const Object& root = *graph.Root();
    // One member for each array that the loop below reads. A new member in the stream would fail
    // here.
    ASSERT_EQ(root.values.size(), 14u);
    // Finds the array behind a member and checks its kind and length on every call. It returns a
    // reference into the graph, so nothing is copied inside the loop.
    const auto array = [&](const char* name) -> const Object& {
        const Object& object = Target(graph, &MemberOf(root, name));
        EXPECT_EQ(object.kind, ObjectKind::Array);
        EXPECT_EQ(object.values.size(), 5u) << name;
        return object;
    };
    for (int i = 0; i < 5; ++i) {
        // The flags alternate and start with true at index 0.
        EXPECT_EQ(As<bool>(array("bools").values[i]), i % 2 == 0);
        EXPECT_EQ(As<uint8_t>(array("bytes").values[i]), i);
        EXPECT_EQ(As<int8_t>(array("sbytes").values[i]), i);
        EXPECT_EQ(As<int16_t>(array("shorts").values[i]), i);
        EXPECT_EQ(As<uint16_t>(array("ushorts").values[i]), i);
        EXPECT_EQ(As<int32_t>(array("ints").values[i]), i);
        EXPECT_EQ(As<uint32_t>(array("uints").values[i]), uint32_t(i));
        EXPECT_EQ(As<int64_t>(array("longs").values[i]), i);
        EXPECT_EQ(As<uint64_t>(array("ulongs").values[i]), uint64_t(i));
        // The expected value comes from a float addition that may round differently from the
        // stored number, so the comparison allows a few units in the last place. The doubles below
        // get the same allowance.
        EXPECT_FLOAT_EQ(As<float>(array("floats").values[i]), 10.827f + float(i));
        EXPECT_DOUBLE_EQ(As<double>(array("doubles").values[i]), 8.29 - i);
        // Gives 100.10101010101 for the first element and 104.10101010101 for the last.
        EXPECT_EQ(As<Decimal>(array("decimals").values[i]).text, std::to_string(100 + i) + ".10101010101");
        const DateTime date = As<DateTime>(array("datetimes").values[i]);
        EXPECT_EQ(date.ticks, 1000010 + 10 * i);
        EXPECT_EQ(date.kind, DateTimeKind::Local);
        EXPECT_EQ(As<TimeSpan>(array("timespans").values[i]).ticks, 10 * i);
    }
    const ClassInfo& info = *root.classInfo;
    // An Int32 array member is declared as a primitive array, while the Decimal and TimeSpan
    // arrays below are declared by their system class name. The two forms must stay distinct for a
    // rewrite to give the same bytes.
    EXPECT_EQ(info.memberTypes[*info.MemberIndex("ints")], MemberType::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_EQ(info.memberTypes[*info.MemberIndex("decimals")], MemberType::SystemClass("System.Decimal[]"));
    EXPECT_EQ(info.memberTypes[*info.MemberIndex("timespans")], MemberType::SystemClass("System.TimeSpan[]"));
    // The member's declared type and the array's own element type are separate facts. The array
    // itself says that its elements are primitive DateTime values.
    EXPECT_EQ(array("datetimes").elementType, MemberType::Primitive(PrimitiveType::DateTime));
}

TEST(RealStream, RectangularOffsetAndJaggedArrays) {
    const Graph graph = ReadStream("tvarney_binary_arrays.bin");
    const Object& root = *graph.Root();
    const Object& rect = Target(graph, &MemberOf(root, "rect"));
    const Object& rectOffset = Target(graph, &MemberOf(root, "rectOffset"));
    EXPECT_EQ(rect.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(rect.lengths, (std::vector<int32_t>{5, 5}));
    // Lower bounds are stored only for the offset shapes. An empty list here means that the array
    // starts at zero in each dimension.
    EXPECT_TRUE(rect.lowerBounds.empty());
    EXPECT_EQ(rectOffset.arrayType, BinaryArrayType::RectangularOffset);
    EXPECT_EQ(rectOffset.lowerBounds, (std::vector<int32_t>{1, 1}));
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            // Elements lie in one flat list in row order, with the last index moving fastest. For
            // i = 3 and j = 4 the slot is 19 and the value 34.
            EXPECT_EQ(As<int32_t>(rect.values[size_t(5 * i + j)]), 10 * i + j);
            // Lower bounds of 1 do not shift the storage. The first element is still in slot 0, so
            // the same formula serves both arrays.
            EXPECT_EQ(As<int32_t>(rectOffset.values[size_t(5 * i + j)]), 10 * i + j);
        }
    }
    const Object& jagged = Target(graph, &MemberOf(root, "jagged"));
    EXPECT_EQ(jagged.arrayType, BinaryArrayType::Jagged);
    // The element type of a jagged array is itself an array type, and each element is a reference
    // to a separate row object.
    EXPECT_EQ(jagged.elementType, MemberType::PrimitiveArray(PrimitiveType::Int32));
    ASSERT_EQ(jagged.values.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const Object& row = Target(graph, &jagged.values[i]);
        // Rows grow by one: row 0 has 2 elements and row 4 has 6. The assertion stops the test
        // before a wrong length is walked.
        ASSERT_EQ(row.values.size(), i + 2) << "row " << i;
        for (size_t k = 0; k < row.values.size(); ++k) {
            EXPECT_EQ(As<int32_t>(row.values[k]), int32_t(k));
        }
    }
    const Object& singleOffset = Target(graph, &MemberOf(root, "singleOffset"));
    EXPECT_EQ(singleOffset.arrayType, BinaryArrayType::SingleOffset);
    EXPECT_EQ(singleOffset.lowerBounds, (std::vector<int32_t>{1}));
    ASSERT_EQ(singleOffset.values.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The array is declared to start at index 1, but its values are still numbered from slot
        // 0.
        EXPECT_EQ(As<int32_t>(singleOffset.values[size_t(i)]), i);
    }
}

TEST(RealStream, EmptyStringMember) {
    const Graph graph = ReadStream("tvarney_empty_string.bin");
    const Object& root = *graph.Root();
    EXPECT_EQ(root.classInfo->name, "TestData.Entity");
    // Text fails on a null, so this also shows that an empty string is decoded as a real string
    // object.
    EXPECT_EQ(Text(graph, MemberOf(root, "entityName")), "");
    EXPECT_EQ(As<int32_t>(MemberOf(root, "level")), 1);
    EXPECT_EQ(As<uint64_t>(MemberOf(root, "xp")), 2u);
}

TEST(RealStream, StringArraysWithNullRunsAndRepeats) {
    const Graph graph = ReadStream("tvarney_string_array.bin");
    const Object& root = *graph.Root();
    ASSERT_EQ(root.kind, ObjectKind::Array);
    EXPECT_EQ(root.elementType, MemberType::String());
    ASSERT_EQ(root.values.size(), 9u);
    EXPECT_EQ(Text(graph, root.values[0]), "Hello World");
    EXPECT_EQ(Text(graph, root.values[1]), "This is a test string");
    EXPECT_TRUE(root.values[2].IsNull());
    EXPECT_EQ(Text(graph, root.values[3]), "");
    // Three nulls in a row are expanded to one null value per slot, so later elements keep their
    // proper indexes.
    for (size_t i = 4; i < 7; ++i) {
        EXPECT_TRUE(root.values[i].IsNull()) << i;
    }
    // A repeated string is a second reference to the first string object, not a new string with
    // the same text. Comparing ids proves this where comparing text could not.
    EXPECT_EQ(root.values[7].RefId(), root.values[0].RefId());
    EXPECT_EQ(root.values[8].RefId(), root.values[3].RefId());

    const Graph withNull = ReadStream("touki_string_array_with_null.bin");
    const Object& array = *withNull.Root();
    ASSERT_EQ(array.values.size(), 3u);
    EXPECT_EQ(Text(withNull, array.values[0]), "first");
    EXPECT_TRUE(array.values[1].IsNull());
    EXPECT_EQ(Text(withNull, array.values[2]), "third");
}

TEST(RealStream, GameDataWithStructMatrixListAndSharedObjects) {
    const Graph graph = ReadStream("tvarney_game_data.bin");
    const Object& root = *graph.Root();
    EXPECT_EQ(root.classInfo->name, "TestData.GameData");
    const Object& map = Target(graph, &MemberOf(root, "map"));
    EXPECT_EQ(map.id, 3);
    EXPECT_EQ(As<uint32_t>(MemberOf(map, "width")), 10u);
    EXPECT_EQ(As<uint32_t>(MemberOf(map, "height")), 10u);
    const Object& tiles = Target(graph, &MemberOf(map, "tiles"));
    EXPECT_EQ(tiles.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(tiles.lengths, (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(tiles.elementType.className, "TestData.Tile");
    ASSERT_EQ(tiles.values.size(), 100u);
    // Gives the tile number expected at row i and column j of the walled map. Corners are tested
    // before edges because a corner also lies on two edges: (0, 9) must give 6, not the 1 of the
    // top row.
    const auto expectedTile = [](int i, int j) {
        if (i == 0 && j == 0) return 5;
        if (i == 0 && j == 9) return 6;
        if (i == 9 && j == 0) return 7;
        if (i == 9 && j == 9) return 8;
        if (i == 0) return 1;
        if (i == 9) return 2;
        if (j == 0) return 3;
        if (j == 9) return 4;
        return 0;
    };
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Row order again, with ten columns: the tile at (2, 3) is in slot 23.
            const Object& tile = Target(graph, &tiles.values[size_t(10 * i + j)]);
            EXPECT_TRUE(tile.inlineValue);
            // Tiles are value types written in place inside the array. Such objects carry negative
            // ids, while the entities they refer to have positive ones.
            EXPECT_LT(tile.id, 0);
            EXPECT_EQ(As<int32_t>(MemberOf(tile, "tile_id")), expectedTile(i, j)) << i << "," << j;
            const Value& entity = MemberOf(tile, "entity");
            if ((i == 2 && j == 3) || (i == 7 && j == 7)) {
                // Two tiles hold an entity, (2, 3) with id 31 and (7, 7) with id 86. The list
                // further down must contain these same two objects.
                EXPECT_EQ(entity.RefId(), i == 2 ? 31 : 86);
            } else {
                EXPECT_TRUE(entity.IsNull()) << i << "," << j;
            }
        }
    }
    // Every tile shares the metadata of the first one.
    const Object& first = Target(graph, &tiles.values[0]);
    const Object& last = Target(graph, &tiles.values[99]);
    EXPECT_EQ(first.id, -7);
    // This compares pointers, not contents. It passes only if the first and the hundredth tile
    // share one ClassInfo.
    EXPECT_EQ(first.classInfo, last.classInfo);

    const Object& list = Target(graph, &MemberOf(root, "entities"));
    // The name of a generic type carries its argument count after the backquote and the full name
    // of each argument, library included, in double brackets.
    EXPECT_EQ(list.classInfo->name, "System.Collections.Generic.List`1[[TestData.Entity, " + ProgramLibrary + "]]");
    // Read turns the list object's private members into its items, capacity and version. It can
    // fail, so the result is checked before Get is used.
    auto contents = GenericList::Read(graph, list);
    ASSERT_TRUE(contents.Ok()) << contents.Failure().ToString();
    // The capacity is the length of the backing array, while the size counts the slots in use, so
    // it can exceed the two items.
    EXPECT_EQ(contents.Get().capacity, 4);
    EXPECT_EQ(contents.Get().version, 2);
    ASSERT_EQ(contents.Get().items.size(), 2u);
    const Object& a = Target(graph, &contents.Get().items[0]);
    const Object& b = Target(graph, &contents.Get().items[1]);
    // The same ids as in the map tiles, so the list and the map share their entities.
    EXPECT_EQ(a.id, 31);
    EXPECT_EQ(b.id, 86);
    EXPECT_EQ(a.classInfo, b.classInfo);
    // Both entities refer to one string object, id 111, for their name.
    EXPECT_EQ(MemberOf(a, "entityName").RefId(), 111);
    EXPECT_EQ(MemberOf(b, "entityName").RefId(), 111);
    EXPECT_EQ(Text(graph, MemberOf(a, "entityName")), "");
    EXPECT_EQ(As<int32_t>(MemberOf(b, "level")), 0);
    const Object& items = Target(graph, list.Member("_items"));
    // Slots beyond the list's size stay in the backing array. For a list of objects they are null,
    // and Read leaves them out of the items.
    EXPECT_TRUE(items.values[2].IsNull());
    EXPECT_TRUE(items.values[3].IsNull());
}

TEST(RealStream, GenericListsOfStringAndInt32) {
    const Graph strings = ReadStream("nrbfrs_list_of_string.bin");
    auto stringList = GenericList::Read(strings, *strings.Root());
    ASSERT_TRUE(stringList.Ok());
    ASSERT_EQ(stringList.Get().items.size(), 2u);
    EXPECT_EQ(Text(strings, stringList.Get().items[0]), "Bob");
    EXPECT_EQ(Text(strings, stringList.Get().items[1]), "Rob");
    EXPECT_EQ(stringList.Get().capacity, 4);
    EXPECT_EQ(stringList.Get().version, 2);
    // The name built by the helper must equal the one the real formatter wrote, or lists we create
    // would name another type.
    EXPECT_EQ(strings.Root()->classInfo->name, GenericList::TypeName(ListElement::String()));

    const Graph ints = ReadStream("touki_list_int32.bin");
    auto intList = GenericList::Read(ints, *ints.Root());
    ASSERT_TRUE(intList.Ok());
    std::vector<int32_t> values;
    for (const Value& v : intList.Get().items) values.push_back(As<int32_t>(v));
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3, 5, 8}));
    // Five items do not fit the first capacity of 4, so the list has grown to 8.
    EXPECT_EQ(intList.Get().capacity, 8);
    EXPECT_EQ(intList.Get().version, 5);
    EXPECT_EQ(ints.Root()->classInfo->name, GenericList::TypeName(ListElement::Primitive(PrimitiveType::Int32)));
    const Object& items = Target(ints, ints.Root()->Member("_items"));
    for (size_t i = 5; i < 8; ++i) {
        // Unused slots of an Int32 list hold zero rather than null, because a primitive array has
        // no room for nulls.
        EXPECT_EQ(As<int32_t>(items.values[i]), 0);
    }
}

TEST(RealStream, BoxedSingleAndUtcDateTime) {
    const Graph single = ReadStream("nrbfrs_boxed_single.bin");
    EXPECT_EQ(single.Root()->classInfo->name, "System.Single");
    EXPECT_TRUE(single.Root()->classInfo->IsSystem());
    // A boxed primitive at the root is written as an object of its system class, and its number
    // sits in the member m_value.
    EXPECT_EQ(As<float>(MemberOf(*single.Root(), "m_value")), 3.14f);

    const Graph date = ReadStream("touki_datetime_utc.bin");
    const Object& root = *date.Root();
    EXPECT_EQ(root.classInfo->name, "System.DateTime");
    EXPECT_EQ(As<int64_t>(MemberOf(root, "ticks")), 638855876960000000LL);
    // The same packed form as DateTime::Raw. The leading 4 is binary 01 in the top two bits, which
    // marks Utc. Clearing it leaves 0x08DDAC0908DF1800, the value of the ticks member.
    const uint64_t dateData = As<uint64_t>(MemberOf(root, "dateData"));
    EXPECT_EQ(dateData, 0x48DDAC0908DF1800ULL);
    const DateTime decoded = DateTime::FromRaw(dateData);
    EXPECT_EQ(decoded.kind, DateTimeKind::Utc);
    EXPECT_EQ(decoded.ticks, 638855876960000000LL);
    // 2025-06-15T12:34:56Z.
    EXPECT_EQ((decoded.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond, 1749990896);
}

TEST(RealStream, SharedReferenceAndSelfCycle) {
    const Graph shared = ReadStream("touki_shared_reference.bin");
    const Object& root = *shared.Root();
    EXPECT_EQ(MemberOf(root, "First").RefId(), 3);
    // Both members hold the same id, so the payload exists once in the graph and a change made
    // through one member shows through the other.
    EXPECT_EQ(MemberOf(root, "Second").RefId(), 3);
    const Object& payload = Target(shared, root.Member("First"));
    EXPECT_EQ(payload.classInfo->name, "Touki.Resources.RegisteredPayload");
    EXPECT_EQ(Text(shared, MemberOf(payload, "Name")), "shared");
    EXPECT_EQ(As<int32_t>(MemberOf(payload, "Number")), 17);
    EXPECT_TRUE(MemberOf(payload, "Next").IsNull());

    const Graph cycle = ReadStream("touki_self_cycle.bin");
    const Object& self = *cycle.Root();
    EXPECT_EQ(Text(cycle, MemberOf(self, "Name")), "cycle");
    EXPECT_EQ(As<int32_t>(MemberOf(self, "Number")), 7);
    // The object refers to itself. Code that follows references must therefore remember where it
    // has been, or it would never end.
    EXPECT_EQ(MemberOf(self, "Next").RefId(), self.id);
}

TEST(RealStream, NullableMemberAsTypedPrimitive) {
    const Graph graph = ReadStream("touki_nullable_int_member.bin");
    const Object& root = *graph.Root();
    // The declared type is a system class, yet the value is held directly as an Int32 and not as a
    // reference to an object. Reading the member must follow the value, not the declaration.
    EXPECT_EQ(root.classInfo->memberTypes[0], MemberType::SystemClass("System.Int32"));
    EXPECT_EQ(As<int32_t>(MemberOf(root, "Value")), 42);
}

TEST(RealStream, FontWithInlineEnumerations) {
    const Graph graph = ReadStream("winforms_font_net481.bin");
    const Object& root = *graph.Root();
    EXPECT_EQ(root.classInfo->name, "System.Drawing.Font");
    EXPECT_EQ(root.classInfo->libraryName,
              "System.Drawing, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a");
    EXPECT_EQ(Text(graph, MemberOf(root, "Name")), "Microsoft Sans Serif");
    EXPECT_EQ(As<float>(MemberOf(root, "Size")), 10.0f);
    const Object& style = Target(graph, root.Member("Style"));
    const Object& unit = Target(graph, root.Member("Unit"));
    // Inline objects are numbered downwards, so the two enumerations have consecutive negative ids
    // in member order.
    EXPECT_EQ(style.id, -4);
    EXPECT_EQ(unit.id, -5);
    EXPECT_TRUE(style.inlineValue);
    EXPECT_EQ(style.classInfo->name, "System.Drawing.FontStyle");
    EXPECT_EQ(unit.classInfo->name, "System.Drawing.GraphicsUnit");
    // An enumeration is an object with the single member value__. Here 0 is the regular font
    // style, and the 3 below is the unit Point.
    EXPECT_EQ(As<int32_t>(MemberOf(style, "value__")), 0);
    EXPECT_EQ(As<int32_t>(MemberOf(unit, "value__")), 3);
}

TEST(RealStream, MonoMazeWithListsOfCellsAndSharedCell) {
    const Graph graph = ReadStream("mazetool_mono_circle.bin");
    const Object& root = *graph.Root();
    EXPECT_EQ(root.classInfo->name, "LabData");
    EXPECT_EQ(root.classInfo->libraryName, "Assembly-CSharp");
    EXPECT_EQ(Text(graph, MemberOf(root, "saved")), "Circle");
    const Object& walls = Target(graph, root.Member("currentWalls"));
    ASSERT_EQ(walls.values.size(), 16u);
    for (const Value& v : walls.values) EXPECT_EQ(As<int32_t>(v), 0);

    auto cells = GenericList::Read(graph, Target(graph, root.Member("Cells")));
    ASSERT_TRUE(cells.Ok()) << cells.Failure().ToString();
    ASSERT_EQ(cells.Get().items.size(), 8u);
    EXPECT_EQ(cells.Get().capacity, 8);
    EXPECT_EQ(cells.Get().version, 8);
    // The current cell is the first cell of the list itself, not a copy, as the equal ids show.
    EXPECT_EQ(cells.Get().items[0].RefId(), MemberOf(root, "currentCell").RefId());
    // The expected type of each cell as a digit character, in list order: cell 0 has type 6 and
    // cell 7 has type 7.
    const std::u32string types = U"63012587";
    for (size_t i = 0; i < 8; ++i) {
        const Object& cell = Target(graph, &cells.Get().items[i]);
        EXPECT_EQ(As<int32_t>(MemberOf(cell, "self")), int32_t(i));
        EXPECT_EQ(As<Char>(MemberOf(cell, "type")).codePoint, types[i]);
        // Each cell owns a list of its own, so lists are read within a list here.
        auto quadrants = GenericList::Read(graph, Target(graph, cell.Member("quadrants")));
        ASSERT_TRUE(quadrants.Ok());
        ASSERT_EQ(quadrants.Get().items.size(), 1u);
        // The one quadrant repeats the cell's type as a number: the character 6 becomes the
        // integer 6.
        EXPECT_EQ(As<int32_t>(quadrants.Get().items[0]), int32_t(types[i] - U'0'));
        EXPECT_EQ(quadrants.Get().capacity, 4);
        EXPECT_EQ(quadrants.Get().version, 1);
    }
}

// Our writer makes the same record, id and null-run choices as .NET Framework's BinaryFormatter.
TEST(RealStream, RewritingDotNetStreamsGivesTheSameBytes) {
    for (const char* name :
         {"tvarney_primitives.bin", "tvarney_primitive_arrays.bin", "tvarney_binary_arrays.bin",
          "tvarney_empty_string.bin", "tvarney_string_array.bin", "tvarney_game_data.bin", "nrbfrs_list_of_string.bin",
          "nrbfrs_boxed_single.bin", "touki_list_int32.bin", "touki_datetime_utc.bin", "touki_shared_reference.bin",
          "touki_self_cycle.bin", "touki_string_array_with_null.bin", "touki_nullable_int_member.bin",
          "winforms_font_net481.bin"}) {
        // Names the stream in any failure of this pass, since all streams share the same checks.
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = LoadStream(name);
        auto graph = Reader::Read(original);
        ASSERT_TRUE(graph.Ok());
        auto rewritten = Writer::Write(graph.Get());
        ASSERT_TRUE(rewritten.Ok()) << rewritten.Failure().ToString();
        const std::vector<uint8_t>& bytes = rewritten.Get();
        // Finding the first differing offset gives a short message that points into the record at
        // fault. Comparing the vectors directly would print their bytes.
        size_t firstDifference = 0;
        while (firstDifference < bytes.size() && firstDifference < original.size() &&
               bytes[firstDifference] == original[firstDifference]) {
            ++firstDifference;
        }
        // The size needs its own check. If the rewrite held the whole original and then extra
        // bytes, the loop would end at the original's size and the next line would pass.
        EXPECT_EQ(bytes.size(), original.size());
        EXPECT_EQ(firstDifference, original.size()) << "first difference at byte " << firstDifference;
    }
}

// Mono lays some streams out differently, but what it wrote survives our write and read back unchanged.
TEST(RealStream, MonoStreamSurvivesRewriting) {
    const Graph graph = ReadStream("mazetool_mono_circle.bin");
    auto bytes = Writer::Write(graph);
    ASSERT_TRUE(bytes.Ok()) << bytes.Failure().ToString();
    auto again = Reader::Read(bytes.Get());
    ASSERT_TRUE(again.Ok()) << again.Failure().ToString();
    std::string difference;
    // Graphs are compared instead of bytes, as the layout may change here. The comparer writes
    // what differs into the string for the message.
    EXPECT_TRUE(GraphComparer::Equivalent(graph, again.Get(), &difference)) << difference;
}

// The streams are the project's own copies: each one is listed with its source, and a missing or broken one stops
// only its test, with one failure naming the file.
TEST(RealStream, EveryStreamIsDocumentedAndAMissingOneFailsItsTestCleanly) {
    const std::vector<uint8_t> readme = LoadStream("README.md");
    const std::string text(readme.begin(), readme.end());
    size_t streams = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::TestFilePath("nrbf"))) {
        // The README lies in the same directory and must not be counted as a stream.
        if (entry.path().extension() != ".bin") continue;
        ++streams;
        // The backquotes around the name keep a file from passing because its name is part of a
        // longer one.
        EXPECT_NE(text.find("`" + entry.path().filename().string() + "`"), std::string::npos)
            << entry.path().filename() << " is not described in tests/data/nrbf/README.md";
    }
    // Adding or removing a stream means changing this count along with the README.
    EXPECT_EQ(streams, 16u);

    // Runs a loader and returns the text of its std::runtime_error. An exception of another type
    // is not caught and fails the test by itself.
    const auto failure = [](const auto& load) {
        try {
            load();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        // A load that unexpectedly succeeds returns this text, which none of the matchers below
        // accepts.
        return std::string("no failure");
    };
    // MatchesRegex must match the whole text, so the leading wildcard takes up whatever path comes
    // before the tests directory.
    EXPECT_THAT(failure([] { (void)LoadStream("no_such_stream.bin"); }),
                testing::MatchesRegex(".*tests/data/nrbf/no_such_stream.bin is missing or not a file"));
    EXPECT_THAT(failure([] { (void)LoadStream(""); }), testing::HasSubstr("is missing or not a file"));
    // The README exists, so loading works and it is the reader that refuses it. The message must
    // name both the file and the offset.
    EXPECT_THAT(failure([] { (void)ReadStream("README.md"); }),
                testing::HasSubstr("test stream tests/data/nrbf/README.md does not read: at byte 0"));
}

}  // namespace
}  // namespace engine::nrbf
