// Graphs we build survive writing and reading back; the writer's layout choices and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/GraphComparer.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace engine::nrbf {
namespace {

// Builds graphs in memory, writes them, reads them back and requires an equivalent graph. Objects
// are added to a graph first and get ids, other objects refer to them by those ids, and the root
// id is set last. Some tests also look into the written bytes, to pin down record kinds, numbering
// and null runs that a round trip alone would not reveal. The final tests cover list helpers,
// graphs the writer must refuse with a telling message, and the limit on inline nesting.
const std::string Library = "Velmora.Tests, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";

// Describes a class by parallel lists of member names and types. Objects built with the same
// returned pointer share their metadata, which lets the writer describe a class once and refer to
// it afterwards.
std::shared_ptr<ClassInfo> MakeClass(std::string name, std::vector<std::string> members, std::vector<MemberType> types,
                                     std::string library = Library) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->libraryName = std::move(library);
    info->memberNames = std::move(members);
    info->memberTypes = std::move(types);
    return info;
}

// Returns an empty graph if either step fails, after recording the failure. Its Root is then null.
Graph WriteAndRead(const Graph& graph) {
    auto bytes = Writer::Write(graph);
    EXPECT_TRUE(bytes.Ok()) << (bytes.Ok() ? "" : bytes.Failure().ToString());
    if (!bytes.Ok()) return Graph();
    auto read = Reader::Read(bytes.Get());
    EXPECT_TRUE(read.Ok()) << (read.Ok() ? "" : read.Failure().ToString());
    return read.Ok() ? read.Take() : Graph();
}

// Ids may change on the way, since the writer numbers objects afresh, so graphs are compared by
// equivalence and not by id.
void ExpectRoundTrip(const Graph& graph) {
    const Graph back = WriteAndRead(graph);
    std::string difference;
    EXPECT_TRUE(GraphComparer::Equivalent(graph, back, &difference)) << difference;
}

// Looks for the pattern at any offset without regard to record boundaries, so a pattern should be
// long enough not to turn up by chance.
bool Contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern) {
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
}

// A graph that uses every primitive type, inline value types, shared strings and objects, a cycle, the three
// list kinds and every array shape.
Graph KitchenSink() {
    Graph graph;
    const auto direction = MakeClass("Direction", {"value__"}, {MemberType::Primitive(PrimitiveType::Int32)});
    const auto node = MakeClass("Node", {"name", "next", "payload"},
                                {MemberType::String(), MemberType::Class("Node", Library), MemberType::Object()});
    std::vector<std::string> names;
    std::vector<MemberType> types;
    std::vector<Value> values;
    // Appends to all three lists at once, so that a member's name, type and value keep the same
    // index. The class is created from these lists at the end.
    const auto add = [&](std::string name, MemberType type, Value value) {
        names.push_back(std::move(name));
        types.push_back(std::move(type));
        values.push_back(std::move(value));
    };
    const auto primitive = [&](const char* name, PrimitiveType type, Value value) {
        add(name, MemberType::Primitive(type), std::move(value));
    };
    primitive("flag", PrimitiveType::Boolean, Value::Boolean(true));
    primitive("byte", PrimitiveType::Byte, Value::Byte(200));
    primitive("sbyte", PrimitiveType::SByte, Value::SByte(-100));
    // In UTF-8 this character takes two bytes and the next one three, so both lengths of a
    // non-ASCII Char are covered.
    primitive("letter", PrimitiveType::Char, Value::MakeChar(U'\u00e9'));
    primitive("wide", PrimitiveType::Char, Value::MakeChar(U'\u20ac'));
    // The lowest value a .NET Decimal can hold, with all 96 bits of its magnitude set.
    primitive("money", PrimitiveType::Decimal, Value::MakeDecimal("-79228162514264337593543950335"));
    primitive("real", PrimitiveType::Double, Value::Double(-1.0 / 3.0));
    primitive("short", PrimitiveType::Int16, Value::Int16(-32768));
    primitive("int", PrimitiveType::Int32, Value::Int32(std::numeric_limits<int32_t>::min()));
    primitive("long", PrimitiveType::Int64, Value::Int64(std::numeric_limits<int64_t>::max()));
    // NaN does not equal itself, so this member passes only if the comparer treats two NaNs as the
    // same.
    primitive("single", PrimitiveType::Single, Value::Single(std::numeric_limits<float>::quiet_NaN()));
    // Minus one hour: 3600 seconds of ten million ticks each.
    primitive("span", PrimitiveType::TimeSpan, Value::MakeTimeSpan(-36000000000));
    primitive("utc", PrimitiveType::DateTime, Value::MakeDateTime({638855876960000000, DateTimeKind::Utc}));
    // One tick after the start of year 1, with the rarest of the DateTime kinds, so that it must
    // survive as something other than plain Local.
    primitive("local", PrimitiveType::DateTime, Value::MakeDateTime({1, DateTimeKind::LocalAmbiguousDst}));
    primitive("ushort", PrimitiveType::UInt16, Value::UInt16(65535));
    primitive("uint", PrimitiveType::UInt32, Value::UInt32(4294967295u));
    primitive("ulong", PrimitiveType::UInt64, Value::UInt64(18446744073709551615ull));

    // One string object used in several places: two members here, a node's payload, a list and the
    // mixed array. Each use must come back as a reference to the same string.
    const Value shared = graph.String("shared text");
    add("text", MemberType::String(), shared);
    add("sameText", MemberType::String(), shared);
    add("nothing", MemberType::String(), Value::Null());
    // The last argument marks the object as a value type, to be written in place inside its owner.
    add("direction", MemberType::Class("Direction", Library),
        Value::Ref(graph.AddClass(direction, {Value::Int32(1)}, true)));
    // A primitive in a member typed Object needs its own type written with it, unlike the typed
    // members above.
    add("boxed", MemberType::Object(), Value::Int64(-5));

    // Two nodes pointing at each other, the second also reachable directly.
    const int32_t first = graph.AddClass(node, {graph.String("a"), Value::Null(), Value::Null()});
    const int32_t second = graph.AddClass(node, {graph.String("b"), Value::Ref(first), shared});
    // The first node needs the second one's id, which did not exist when the first was added. Its
    // next member therefore starts as null and is filled in now.
    graph.Find(first)->values[1] = Value::Ref(second);
    add("ring", MemberType::Class("Node", Library), Value::Ref(first));
    add("ringAgain", MemberType::Class("Node", Library), Value::Ref(second));

    const ListElement ints = ListElement::Primitive(PrimitiveType::Int32);
    const ListElement strings = ListElement::String();
    const ListElement nodes = ListElement::Class("Node", Library);
    // The last two arguments are capacity and version: three items in four slots, so one slot is
    // left over.
    add("ints", MemberType::SystemClass(GenericList::TypeName(ints)),
        Value::Ref(GenericList::Add(graph, ints, {Value::Int32(1), Value::Int32(2), Value::Int32(3)}, 4, 3)));
    add("strings", MemberType::SystemClass(GenericList::TypeName(strings)),
        Value::Ref(GenericList::Add(graph, strings, {graph.String("x"), Value::Null(), shared}, 8, 7)));
    // Capacity equals the number of items, so this list has no unused slots.
    add("nodes", MemberType::SystemClass(GenericList::TypeName(nodes)),
        Value::Ref(GenericList::Add(graph, nodes, {Value::Ref(second), Value::Ref(first)}, 2, 2)));

    std::vector<Value> grid;
    // Six values for a 2 by 3 array, running from 0 to 2.5. The count must equal the product of
    // the lengths.
    for (int i = 0; i < 6; ++i) grid.push_back(Value::Double(i * 0.5));
    add("grid", MemberType::SystemClass("System.Double[,]"),
        Value::Ref(graph.AddArray(BinaryArrayType::Rectangular, {2, 3}, {},
                                  MemberType::Primitive(PrimitiveType::Double), grid)));
    // A lower bound of -3 with length 2 covers the indexes -3 and -2.
    add("offset", MemberType::SystemClass("System.Int16[*]"),
        Value::Ref(graph.AddArray(BinaryArrayType::SingleOffset, {2}, {-3}, MemberType::Primitive(PrimitiveType::Int16),
                                  {Value::Int16(7), Value::Int16(8)})));
    // One row is used twice with a null between, so the jagged array has both a shared element and
    // a missing one.
    const int32_t row = graph.AddArray(MemberType::Primitive(PrimitiveType::Byte), {Value::Byte(1)});
    add("jagged", MemberType::SystemClass("System.Byte[][]"),
        Value::Ref(graph.AddArray(BinaryArrayType::Jagged, {3}, {}, MemberType::PrimitiveArray(PrimitiveType::Byte),
                                  {Value::Ref(row), Value::Null(), Value::Ref(row)})));
    std::vector<Value> mixed = {Value::Boolean(false), shared, Value::Ref(first)};
    // New elements are default Values, which are null. This makes a run of 300 nulls, too long for
    // the record whose count is a single byte.
    mixed.resize(mixed.size() + 300);
    // A value after the nulls shows that the reader resumes at the right element once the run
    // ends.
    mixed.push_back(Value::MakeChar(U'z'));
    add("mixed", MemberType::ObjectArray(), Value::Ref(graph.AddArray(MemberType::Object(), mixed)));

    // The class is described only now, when all members have been collected. The root gets the
    // last id in this graph, though it is written first.
    const int32_t root = graph.AddClass(MakeClass("Everything", names, types), values);
    graph.SetRootId(root);
    return graph;
}

TEST(RoundTrip, EveryKindOfValueSurvives) {
    ExpectRoundTrip(KitchenSink());
}

TEST(RoundTrip, RootsOtherThanClasses) {
    Graph array;
    // AddArray and AddString return the new id, whereas String returns a Value that refers to the
    // string, ready to be used as an element.
    array.SetRootId(array.AddArray(MemberType::String(), {array.String("only"), Value::Null()}));
    ExpectRoundTrip(array);

    Graph text;
    text.SetRootId(text.AddString("just a string"));
    ExpectRoundTrip(text);

    // A root that refers to itself through a list.
    Graph self;
    const auto info = MakeClass("Self", {"me"}, {MemberType::Object()});
    const int32_t root = self.AddClass(info, {Value::Null()});
    // An object's id is known only after it has been added, so the reference to itself is set
    // afterwards.
    self.Find(root)->values[0] = Value::Ref(root);
    self.SetRootId(root);
    ExpectRoundTrip(self);
}

TEST(RoundTrip, LayoutFollowsBinaryFormatter) {
    const Graph graph = KitchenSink();
    auto bytes = Writer::Write(graph);
    ASSERT_TRUE(bytes.Ok());
    const std::vector<uint8_t>& out = bytes.Get();
    // Header with root 1 and header id -1, then the library record with id 2.
    const std::vector<uint8_t> start = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0};
    // Ensures that the comparison below cannot run past the end of the output.
    ASSERT_GE(out.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), out.begin()));
    EXPECT_EQ(out.back(), uint8_t(RecordType::MessageEnd));
    // 300 nulls in a row take one ObjectNullMultiple record.
    EXPECT_TRUE(Contains(out, {uint8_t(RecordType::ObjectNullMultiple), 0x2C, 0x01, 0, 0}));

    // The writer assigns new ids, so the checks on numbering below use the graph as read back and
    // not the one that was built.
    const Graph back = WriteAndRead(graph);
    const Object& root = *back.Root();
    EXPECT_EQ(root.id, 1);
    // The enumeration is written inline with a negative id.
    const Object& direction = *back.Deref(*root.Member("direction"));
    EXPECT_TRUE(direction.inlineValue);
    EXPECT_LT(direction.id, 0);
    // The second Node reuses the first one's metadata (ClassWithId), so both share one ClassInfo.
    const Object& first = *back.Deref(*root.Member("ring"));
    const Object& second = *back.Deref(*root.Member("ringAgain"));
    // Equal pointers, not merely equal contents.
    EXPECT_EQ(first.classInfo, second.classInfo);
    // Lists are system classes; a list of classes has a BinaryArray of that class, the others ArraySingle*.
    const Object& nodes = *back.Deref(*root.Member("nodes"));
    EXPECT_TRUE(nodes.classInfo->IsSystem());
    EXPECT_EQ(back.Deref(*nodes.Member("_items"))->elementType, MemberType::Class("Node", Library));
    const Object& ints = *back.Deref(*root.Member("ints"));
    // The id the writer gave to the list's backing array is needed to build the exact bytes of its
    // record.
    const int32_t intsItems = back.Deref(*ints.Member("_items"))->id;
    std::vector<uint8_t> singlePrimitive = {uint8_t(RecordType::ArraySinglePrimitive)};
    // Appends the id as four bytes, lowest first: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) singlePrimitive.push_back(uint8_t(uint32_t(intsItems) >> (8 * i)));
    // The length 4 is the list's capacity, not its size of 3, and the element type follows it. The
    // pattern is ten bytes in all.
    singlePrimitive.insert(singlePrimitive.end(), {4, 0, 0, 0, uint8_t(PrimitiveType::Int32)});
    EXPECT_TRUE(Contains(out, singlePrimitive));
}

TEST(RoundTrip, NullRunsUseTheShortestRecord) {
    // The lengths lie on both sides of the limits: 1 has a record of its own, 255 is the largest
    // count that fits a byte, and 256 is the first that does not.
    for (const size_t run : {size_t(1), size_t(2), size_t(255), size_t(256), size_t(1000)}) {
        SCOPED_TRACE(run);
        Graph graph;
        // Default Values are null, so this is a run of the given length starting at the first
        // element.
        std::vector<Value> elements(run);
        elements.push_back(graph.String("end"));
        graph.SetRootId(graph.AddArray(MemberType::String(), elements));
        auto bytes = Writer::Write(graph);
        ASSERT_TRUE(bytes.Ok());
        // ArraySingleString header is 9 bytes after the 17-byte stream header; the run record follows.
        const std::vector<uint8_t>& out = bytes.Get();
        // The stream header is one type byte and four Int32 fields, 17 bytes. The array header is
        // a type byte, an id and a length, 9 bytes. The run's record type is therefore at offset
        // 26.
        const uint8_t record = out[17 + 9];
        if (run == 1) {
            EXPECT_EQ(record, uint8_t(RecordType::ObjectNull));
        } else if (run < 256) {
            EXPECT_EQ(record, uint8_t(RecordType::ObjectNullMultiple256));
            // The short record stores its count in the one byte after its type.
            EXPECT_EQ(out[17 + 10], run);
        } else {
            EXPECT_EQ(record, uint8_t(RecordType::ObjectNullMultiple));
        }
        ExpectRoundTrip(graph);
    }
}

TEST(RoundTrip, EmptyArraysOfAnyShape) {
    // A single zero length makes an array empty, however large the others are. 70000 times 70000
    // is 4.9 billion, beyond 32 bits, so a partial product may not be trusted before the zero is
    // taken into account.
    for (const std::vector<int32_t>& lengths :
         {std::vector<int32_t>{3, 0}, std::vector<int32_t>{0, 70000, 70000}, std::vector<int32_t>{5000000, 0}}) {
        Graph graph;
        graph.SetRootId(graph.AddArray(BinaryArrayType::Rectangular, lengths, {}, MemberType::Object(), {}));
        const Graph back = WriteAndRead(graph);
        ASSERT_NE(back.Root(), nullptr);
        // The lengths must come back as they were, since an empty element list says nothing about
        // the shape.
        EXPECT_EQ(back.Root()->lengths, lengths);
        EXPECT_TRUE(back.Root()->values.empty());
    }
}

// A root the graph marks as a value type is still written first, as id 1, and referred to like any object.
TEST(RoundTrip, AnInlineRootIsWrittenAsARecordOfItsOwn) {
    Graph graph;
    const auto info =
        MakeClass("Pair", {"self", "other", "again", "last"},
                  {MemberType::Object(), MemberType::Object(), MemberType::Object(), MemberType::Object()});
    // The strings are added before the root, so the root is not the first object in this graph. It
    // must still be written as id 1.
    const int32_t other = graph.AddString("other");
    const int32_t last = graph.AddString("last");
    const int32_t root =
        graph.AddClass(info, {Value::Null(), Value::Ref(other), Value::Null(), Value::Ref(last)}, true);
    // The root refers to itself both before and after other members. Expanding it inline at either
    // place would nest it in itself without end.
    graph.Find(root)->values[0] = Value::Ref(root);
    graph.Find(root)->values[2] = Value::Ref(root);
    graph.SetRootId(root);
    auto first = Writer::Write(graph);
    ASSERT_TRUE(first.Ok());
    const Graph back = WriteAndRead(graph);
    EXPECT_EQ(back.Root()->id, 1);
    EXPECT_EQ(back.Root()->values[0].RefId(), 1);
    // The graph read back no longer has the original ids or order of insertion. Equal bytes show
    // that the output does not depend on them.
    auto second = Writer::Write(back);
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(first.Get(), second.Get()) << "writing what was read gives the same bytes";
}

TEST(RoundTrip, UnreachedObjectsAreLeftOut) {
    Graph graph;
    graph.AddString("orphan");
    graph.SetRootId(graph.AddString("root"));
    const Graph back = WriteAndRead(graph);
    // Only what can be reached from the root is written, so the orphan does not come back.
    EXPECT_EQ(back.Size(), 1u);
    EXPECT_EQ(back.Root()->text, "root");
}

TEST(RoundTrip, GenericListHelpers) {
    // An empty list needs no array. Otherwise the capacity starts at 4 and doubles until the count
    // fits: 49 goes through 8, 16 and 32 to 64.
    EXPECT_EQ(GenericList::GrownCapacity(0), 0);
    EXPECT_EQ(GenericList::GrownCapacity(1), 4);
    EXPECT_EQ(GenericList::GrownCapacity(4), 4);
    EXPECT_EQ(GenericList::GrownCapacity(5), 8);
    EXPECT_EQ(GenericList::GrownCapacity(49), 64);
    EXPECT_EQ(GenericList::TypeName(ListElement::Primitive(PrimitiveType::Int32)),
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");

    Graph graph;
    const int32_t list =
        GenericList::Add(graph, ListElement::Primitive(PrimitiveType::Int32), {Value::Int32(5), Value::Int32(6)}, 4, 9);
    auto contents = GenericList::Read(graph, *graph.Find(list));
    ASSERT_TRUE(contents.Ok());
    EXPECT_EQ(contents.Get().capacity, 4);
    EXPECT_EQ(contents.Get().version, 9);
    ASSERT_EQ(contents.Get().items.size(), 2u);
    EXPECT_EQ(*contents.Get().items[1].As<int32_t>(), 6);
    const Object& items = *graph.Deref(*graph.Find(list)->Member("_items"));
    // Add fills the slots beyond the items with zeros for a primitive element type. With two items
    // in four slots, slot 3 is one of them.
    EXPECT_EQ(*items.values[3].As<int32_t>(), 0);

    // Not a list, or a list whose size does not fit its array.
    EXPECT_FALSE(GenericList::Read(graph, items).Ok());
    // Index 1 is the _size member. Setting it to 5 claims more items than the four-slot array has,
    // which Read must report instead of reading past the end.
    graph.Find(list)->values[1] = Value::Int32(5);
    auto overrun = GenericList::Read(graph, *graph.Find(list));
    ASSERT_FALSE(overrun.Ok());
    EXPECT_NE(overrun.Failure().message.find("_size 5 for 4 slots"), std::string::npos);
}

TEST(RoundTrip, WriterRefusesGraphsItCannotWriteFaithfully) {
    const auto one = MakeClass("One", {"n"}, {MemberType::Primitive(PrimitiveType::Int32)});
    // One graph the writer must refuse. The builder fills an empty graph, and the message is a
    // part of the error text that must appear.
    struct Case {
        const char* name;
        std::function<void(Graph&)> build;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no root", [](Graph& g) { g.SetRootId(42); }, "root id 42 names no object"},
        {"dangling reference",
         [](Graph& g) { g.SetRootId(g.AddClass(MakeClass("R", {"r"}, {MemberType::Object()}), {Value::Ref(77)})); },
         "member 'r' of object 1 (R) refers to object id 77"},
        {"string in an Int32 member", [&](Graph& g) { g.SetRootId(g.AddClass(one, {g.String("no")})); },
         "is typed Int32 but holds a reference"},
        {"null in an Int32 member", [&](Graph& g) { g.SetRootId(g.AddClass(one, {Value::Null()})); },
         "is typed Int32 but holds null"},
        {"Int64 in an Int32 member", [&](Graph& g) { g.SetRootId(g.AddClass(one, {Value::Int64(1)})); },
         "is typed Int32 but holds a Int64"},
        {"too few values", [&](Graph& g) { g.SetRootId(g.AddClass(one, {})); }, "1 member names, 1 member types and 0"},
        {"length and elements disagree",
         [](Graph& g) {
             // Lengths of 2 and 2 describe four elements, but one is given.
             g.SetRootId(g.AddArray(BinaryArrayType::Rectangular, {2, 2}, {}, MemberType::Object(), {Value::Null()}));
         },
         "which its lengths do not describe"},
        {"offset array without bounds",
         [](Graph& g) {
             // An offset array needs a lower bound for each dimension, and this one has a
             // dimension but no bound.
             g.SetRootId(g.AddArray(BinaryArrayType::SingleOffset, {1}, {}, MemberType::Object(), {Value::Null()}));
         },
         "lower bounds"},
        {"element of the wrong primitive type",
         [](Graph& g) { g.SetRootId(g.AddArray(MemberType::Primitive(PrimitiveType::Byte), {Value::SByte(1)})); },
         "element 0 of object 1 is typed Byte"},
        {"DateTime before year 1",
         [](Graph& g) {
             // Ticks count from the start of year 1, so a negative number has no date.
             g.SetRootId(g.AddArray(MemberType::Primitive(PrimitiveType::DateTime), {Value::MakeDateTime({-1, {}})}));
         },
         "DateTime outside"},
        {"Char past Unicode",
         [](Graph& g) { g.SetRootId(g.AddArray(MemberType::Object(), {Value::MakeChar(0x110000)})); },
         "Char beyond U+10FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new graph, so the first object added has id 1, as some of the
        // messages expect.
        Graph graph;
        c.build(graph);
        auto bytes = Writer::Write(graph);
        ASSERT_FALSE(bytes.Ok());
        // Searching for a part of the message keeps the test independent of the wording around it.
        EXPECT_NE(bytes.Failure().message.find(c.message), std::string::npos) << bytes.Failure().message;
    }
}

TEST(RoundTrip, InlineNestingIsBounded) {
    // A chain of value types, each holding the next inline.
    const auto link = MakeClass("Link", {"next"}, {MemberType::Class("Link", Library)});
    Graph graph;
    // The innermost link ends the chain with null. The loop wraps ten more inline links around it,
    // and the root added after that is an ordinary object.
    int32_t next = graph.AddClass(link, {Value::Null()}, true);
    for (int i = 0; i < 10; ++i) {
        next = graph.AddClass(link, {Value::Ref(next)}, true);
    }
    graph.SetRootId(graph.AddClass(link, {Value::Ref(next)}));
    WriterOptions shallow;
    // Eleven inline links are well past a limit of 5, so the writer must give an error and not
    // recurse further.
    shallow.maxDepth = 5;
    auto refused = Writer::Write(graph, shallow);
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.Failure().message.find("deeper than 5"), std::string::npos);
    // The same graph passes with the default options, so the refusal came from the limit and not
    // from the graph.
    ExpectRoundTrip(graph);
}

}  // namespace
}  // namespace engine::nrbf
