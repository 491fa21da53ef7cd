// Bad streams give a clear error with the byte offset, never a crash or an unbounded allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/GraphComparer.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/StreamFiles.h"

namespace engine::nrbf {
namespace {

using test::Bytes;

// A class record "C" of the library with id 2, with one member typed `type`.
Bytes& ClassRecord(Bytes& b, int32_t id, const std::string& member, uint8_t binaryType) {
    // The record is left open after the type byte: the caller chains the library id and then the
    // member's value. A binary type that carries extra type information would need that appended
    // before the library id. With a six-byte length-prefixed name the layout would shift, so
    // offsets in the cases depend on the member name too.
    return b.U8(5).I32(id).Str("C").I32(1).Str(member).U8(binaryType);
}

// The header takes 17 bytes and the library record 1 + 4 + 1 + 3 = 9, so whatever a case appends
// starts at byte 26. Changing "Lib" moves the expected offset of each case built on this.
Bytes WithLibrary() {
    Bytes b;
    b.Header().U8(12).I32(2).Str("Lib");
    return b;
}

// Inline struct records nested `depth` deep under a root of the same class.
std::vector<uint8_t> Nested(int depth) {
    // The root record takes 1 + 4 + 2 + 4 + 6 + 1 + 4 = 22 bytes after the 26 of the prefix, so
    // the first nested record starts at byte 48.
    Bytes b = WithLibrary();
    b.U8(5).I32(1).Str("N").I32(1).Str("inner").U8(2).I32(2);  // root, member typed Object
    for (int i = 0; i < depth; ++i) {
        // Ids run -10, -11, and so on, so none collides with the root's id 1 or the library's 2.
        // Each level adds 1 + 4 + 4 = 9 bytes and leaves its own single member to be filled by the
        // next level.
        b.U8(1).I32(-(i + 10)).I32(1);  // ClassWithId reusing the root's metadata
    }
    b.U8(10);  // the innermost member is null
    b.U8(11);
    return b.data;
}

// The message is a fragment that must occur in the error text, while the offset must match
// exactly. The two pointers are not owned, so they need string literals or other text that
// outlives the case.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
    size_t offset;
};

std::vector<BadCase> BadCases() {
    std::vector<BadCase> cases;
    // Taking a const reference accepts both a named Bytes and a chain built on a temporary; the
    // bytes are copied into the case before the temporary dies.
    const auto add = [&](const char* name, const Bytes& b, const char* message, size_t offset) {
        cases.push_back({name, b.data, message, offset});
    };
    add("empty", Bytes(), "stream ends inside the stream header", 0);
    // Only 5 bytes are present, yet the expected complaint is about the record type, so the type
    // has to be checked before the missing header fields are read.
    add("not a header", Bytes().U8(12).I32(1), "does not start with a SerializedStreamHeader", 0);
    // One type byte and two whole integers make 9 bytes, so the failing read is the third integer,
    // which starts at byte 9.
    add("truncated header", Bytes().U8(0).I32(1).I32(-1), "stream ends inside the stream header", 9);
    add("wrong version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0), "unsupported format version 2.0", 9);
    add("no MessageEnd", Bytes().Header(), "stream ends before its MessageEnd record", 17);
    add("unknown record type", Bytes().Header().U8(99), "unknown record type 99", 17);
    add("remoting record", Bytes().Header().U8(21), "remoting record MethodCall is not supported", 17);
    add("reference at the top level", Bytes().Header().U8(9).I32(1), "MemberReference cannot stand at the top level",
        17);
    add("header twice", Bytes().Header().Header(), "SerializedStreamHeader cannot stand at the top level", 17);
    {
        Bytes b = WithLibrary();
        // The count sits after the type, the id and the name: 26 + 1 + 4 + 2 = 33. Nothing follows
        // it, so the count has to be refused against the bytes left before memory is reserved for
        // its members.
        b.U8(5).I32(1).Str("C").I32(0x7FFFFFFF);
        add("member count past the end", b, "member count 2147483647 exceeds what the 0 bytes left can hold", 33);
    }
    {
        Bytes b = WithLibrary();
        b.U8(5).I32(1).Str("C").I32(-1);
        add("negative member count", b, "member count is negative", 33);
    }
    // The values would start at 17 + 1 + 4 + 4 + 1 = 27 and need 4,000,000 bytes, but a single
    // integer remains.
    add("array length past the end", Bytes().Header().U8(15).I32(1).I32(1000000).U8(8).I32(0),
        "array of 1000000 Int32 values exceeds the 4 bytes left", 27);
    // Comparing with the bytes left cannot catch this one, because a null run of 5 bytes claims to
    // fill all 268,435,456 slots. The limit on elements has to refuse the array itself, hence the
    // offset of its record.
    add("array longer than the value budget", Bytes().Header().U8(16).I32(1).I32(0x10000000).U8(14).I32(0x10000000),
        "array of more than 4194304 elements", 17);
    // Three Int32 values need 12 bytes; two integers and the end marker leave 9. The end marker
    // must not be taken for array data.
    add("primitive array past the end", Bytes().Header().U8(15).I32(1).I32(3).U8(8).I32(0).I32(0).U8(11),
        "array of 3 Int32 values exceeds the 9 bytes left", 27);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so a product computed that narrowly
    // would pass the limit.
    add("huge rectangular array", Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(2),
        "array of more than 4194304 elements", 17);
    add("rank 0", Bytes().Header().U8(7).I32(1).U8(0).I32(0), "rank 0 is outside 1 to 32", 23);
    add("rank 33", Bytes().Header().U8(7).I32(1).U8(2).I32(33), "rank 33 is outside 1 to 32", 23);
    add("bad array shape", Bytes().Header().U8(7).I32(1).U8(6), "invalid array type 6", 17);
    add("bad element binary type", Bytes().Header().U8(7).I32(1).U8(0).I32(1).I32(1).U8(8),
        "element type has invalid binary type 8", 31);
    // The length byte at 22 promises 127 bytes and none follow, so the error points at byte 23,
    // where the text would begin.
    add("string longer than the stream", Bytes().Header().U8(6).I32(1).U8(0x7F), "stream ends inside a string", 23);
    // Each prefix byte gives 7 bits: four times 0x7F fills 28 bits and 0x0F adds the top four,
    // making 2^32 - 1. The error points at the start of the prefix, not its last byte.
    add("length prefix over 2^31", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F),
        "exceeds 2^31-1", 22);
    for (const uint8_t type : {uint8_t(0), uint8_t(4), uint8_t(17), uint8_t(18), uint8_t(19)}) {
        cases.push_back({"invalid primitive type", Bytes().Header().U8(15).I32(1).I32(1).U8(type).U8(0).U8(11).data,
                         "has invalid primitive type", 26});
    }
    {
        Bytes b;
        // With no members, the library id directly follows the count, at 17 + 1 + 4 + 2 + 4 = 28.
        b.Header().U8(5).I32(1).Str("C").I32(0).I32(2);
        add("library never announced", b, "library id 2 has no BinaryLibrary record before it", 28);
    }
    {
        Bytes b = WithLibrary();
        b.U8(12).I32(2).Str("Again");
        add("library defined twice", b, "library id 2 defined twice", 26);
    }
    add("ClassWithId without metadata", Bytes().Header().U8(1).I32(1).I32(5),
        "ClassWithId refers to metadata id 5, which no earlier class record defines", 17);
    {
        Bytes b = WithLibrary();
        // Forward references are legal, so a missing target is certain only once the whole stream
        // is read. The error must still name the byte of the reference, 26 + 17 + 4 = 47, which
        // the reader therefore has to remember.
        ClassRecord(b, 1, "next", 2).I32(2).U8(9).I32(7).U8(11);
        add("reference to a missing id", b, "MemberReference to object id 7, which the stream never defines", 47);
    }
    // The fault is the root id in the header, at byte 1, although it can only be judged after the
    // last object.
    add("root missing", Bytes().Header(3).U8(6).I32(1).U8(0).U8(11), "root object id 3 is not in the stream", 1);
    add("duplicate object id", Bytes().Header().U8(6).I32(1).U8(0).U8(6).I32(1).U8(0).U8(11),
        "object id 1 defined twice", 23);
    {
        Bytes b = WithLibrary();
        // There is no MessageEnd, so the clash has to be noticed when the inner string is read; a
        // check put off to the end would report the truncation instead. The holder's id is thus
        // taken before its members are complete.
        ClassRecord(b, 1, "self", 2).I32(2).U8(6).I32(1).U8(0);
        add("nested record reusing its holder's id", b, "object id 1 defined twice", 47);
    }
    {
        // Members "a" (Object) and "n" (Int32): a run of two nulls would leave the Int32 without a value.
        Bytes b = WithLibrary();
        // Both type bytes come first, then the extra byte 8 that types "n" as Int32, then the
        // library id. That puts the null run at byte 48.
        b.U8(5).I32(1).Str("C").I32(2).Str("a").Str("n").U8(2).U8(0).U8(8).I32(2).U8(13).U8(2).U8(11);
        add("null run over a primitive member", b, "a run of nulls covers the primitive member 'n' of 'C'", 48);
    }
    add("null run past the array", Bytes().Header().U8(17).I32(1).I32(2).U8(13).U8(3).U8(11),
        "a run of 3 nulls overruns the 2 elements left", 26);
    // A run of 0 fills no slot, so accepting it would let a stream add records without making
    // progress.
    add("empty null run", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(0), "ObjectNullMultiple256 with a count of 0",
        26);
    add("negative null run", Bytes().Header().U8(16).I32(1).I32(2).U8(14).I32(-4),
        "ObjectNullMultiple with a count of -4", 26);
    add("MessageEnd where a value belongs", Bytes().Header().U8(16).I32(1).I32(1).U8(11),
        "record MessageEnd cannot stand where a value was expected", 26);
    add("invalid UTF-8 Char", Bytes().Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).U8(11),
        "Char does not start with a valid UTF-8 lead byte", 27);
    // 0xC0 is shaped like a two-byte lead, so the lead check alone does not settle it; the pair
    // spells U+0000 in more bytes than needed.
    add("overlong UTF-8 Char", Bytes().Header().U8(15).I32(1).I32(1).U8(3).U8(0xC0).U8(0x80).U8(11),
        "Char is not valid UTF-8", 27);
    // Levels 1 to 64 are accepted, so the refused record is the 65th, after 64 records of 9 bytes.
    // The root is not counted as a level.
    cases.push_back({"nesting past the depth limit", Nested(65), "records nested deeper than 64 levels", 48 + 64 * 9});
    return cases;
}

// The ASSERT lines leave the whole test, so after such a failure the remaining cases do not run;
// the trace names the case that stopped it. The last check requires the printed text to begin with
// the offset.
TEST(BadInput, EachFailsWithItsReasonAndOffset) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        auto result = Reader::Read(c.bytes);
        ASSERT_FALSE(result.Ok());
        const Error& error = result.Failure();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.ToString();
        ASSERT_TRUE(error.offset.has_value());
        EXPECT_EQ(*error.offset, c.offset) << error.ToString();
        EXPECT_EQ(error.ToString().rfind("at byte ", 0), 0u);
    }
}

// Reads the deepest accepted chain, 64 records plus the root making 65 objects, then checks both
// sides of a lowered limit to show that the option is what decides.
TEST(BadInput, NestingUpToTheLimitReads) {
    auto result = Reader::Read(Nested(64));
    ASSERT_TRUE(result.Ok()) << result.Failure().ToString();
    EXPECT_EQ(result.Get().Size(), 65u);
    ReaderOptions shallow;
    shallow.maxDepth = 8;
    EXPECT_TRUE(Reader::Read(Nested(8), shallow).Ok());
    EXPECT_FALSE(Reader::Read(Nested(9), shallow).Ok());
}

TEST(BadInput, NullRunsCountAgainstTheValueBudget) {
    // Two arrays of 800 object slots, each filled by one 5-byte null run.
    Bytes b;
    // The outer array's two slots are filled by the inner arrays themselves, which stand in place
    // as its elements.
    b.Header().U8(16).I32(1).I32(2);
    b.U8(16).I32(2).I32(800).U8(14).I32(800);
    b.U8(16).I32(3).I32(800).U8(14).I32(800).U8(11);
    auto read = Reader::Read(b.data);
    ASSERT_TRUE(read.Ok()) << read.Failure().ToString();
    EXPECT_EQ(read.Get().Find(3)->values.size(), 800u);
    ReaderOptions small;
    // The outer array and the first run use 2 + 800 = 802 values, within 1000; the second run
    // would bring the total to 1602. Each array alone fits, so only a total kept across the stream
    // refuses this.
    small.maxValues = 1000;
    auto refused = Reader::Read(b.data, small);
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.Failure().message.find("more than 1000 member values and array elements"), std::string::npos);
    // At the second run: header 17, outer array 9, first inner array 9 + 5, second inner array 9.
    EXPECT_EQ(refused.Failure().offset, 17 + 9 + 14 + 9u);
}

TEST(BadInput, CyclesAndForwardReferencesAreNotErrors) {
    // Two objects referring to each other, the second defined after the first refers to it.
    Bytes b = WithLibrary();
    ClassRecord(b, 1, "other", 2).I32(2).U8(9).I32(3);
    // Object 3 takes its layout from object 1 through metadata id 1, then points back to it.
    // Following references recursively while reading would never finish.
    b.U8(1).I32(3).I32(1).U8(9).I32(1).U8(11);
    auto result = Reader::Read(b.data);
    ASSERT_TRUE(result.Ok()) << result.Failure().ToString();
    const Graph& graph = result.Get();
    EXPECT_EQ(graph.Deref(graph.Root()->values[0])->id, 3);
    EXPECT_EQ(graph.Deref(graph.Find(3)->values[0])->id, 1);
}

TEST(BadInput, EveryTruncationOfARealStreamFailsCleanly) {
    for (const char* name :
         {"tvarney_game_data.bin", "mazetool_mono_circle.bin", "tvarney_primitives.bin", "winforms_font_net481.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = test::LoadStream(name);
        // Stops one byte short of the full size, since the complete stream is valid. An offset
        // equal to the length is allowed: it means the data ran out exactly there.
        for (size_t length = 0; length < bytes.size(); ++length) {
            auto result = Reader::Read(std::span<const uint8_t>(bytes.data(), length));
            ASSERT_FALSE(result.Ok()) << "prefix of " << length << " bytes read";
            ASSERT_TRUE(result.Failure().offset.has_value());
            EXPECT_LE(*result.Failure().offset, length);
        }
    }
}

// Corrupted real streams either fail or give a graph that survives writing and reading back.
TEST(BadInput, CorruptedStreamsFailOrRoundTrip) {
    // The fixed seed makes each run damage the same bytes, so a failure can be repeated. The state
    // carries on from file to file, so reordering the names or changing the round count alters the
    // later damage.
    uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat after short periods, the lowest simply
        // alternating, so they are dropped.
        return state >> 8;
    };
    for (const char* name : {"tvarney_game_data.bin", "tvarney_binary_arrays.bin", "touki_shared_reference.bin",
                             "mazetool_mono_circle.bin", "tvarney_string_array.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = test::LoadStream(name);
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> bytes = original;
            const int flips = 1 + int(next() % 4);
            for (int i = 0; i < flips; ++i) {
                // The right side of an assignment is evaluated first, so the new value is drawn
                // before the position. Positions can repeat and a new byte can equal the old one,
                // so a round may leave the stream unchanged.
                bytes[next() % bytes.size()] = uint8_t(next());
            }
            auto read = Reader::Read(bytes);
            if (!read.Ok()) {
                continue;
            }
            // Whatever the reader accepts, the writer must be able to write, so from here on a
            // failure is a fault and no longer an allowed outcome.
            auto written = Writer::Write(read.Get());
            ASSERT_TRUE(written.Ok()) << written.Failure().ToString();
            auto again = Reader::Read(written.Get());
            ASSERT_TRUE(again.Ok()) << again.Failure().ToString();
            std::string difference;
            EXPECT_TRUE(GraphComparer::Equivalent(read.Get(), again.Get(), &difference)) << difference;
        }
    }
}

}  // namespace
}  // namespace engine::nrbf
