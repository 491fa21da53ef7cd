// JSON rendering of decoded graphs: nesting, shared objects, cycles, depth limit and primitive forms.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/nrbf/JsonRenderer.h"
#include "tests/engine/nrbf/StreamFiles.h"

namespace engine::nrbf {
namespace {

using Json = nlohmann::ordered_json;

// Renders decoded streams and hand-built graphs to JSON and checks the result key by key. An
// object is nested where it is first met and carries an "$id"; a later use becomes a "$ref" with
// the same number, which is also how a cycle ends. Objects that lie beyond the depth limit, or
// that the root does not reach, go under "objects" and are keyed by id.
TEST(JsonRenderer, SharedObjectsAreNestedOnceThenReferenced) {
    const Json json = JsonRenderer::Render(test::ReadStream("touki_shared_reference.bin"));
    const Json& root = json["root"];
    EXPECT_EQ(root["$class"], "Touki.Resources.SharedReferencePayload");
    EXPECT_EQ(root["$library"], "FixtureGenerator, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(root["First"]["$id"], 3);
    EXPECT_EQ(root["First"]["Name"], "shared");
    EXPECT_EQ(root["First"]["Number"], 17);
    EXPECT_TRUE(root["First"]["Next"].is_null());
    EXPECT_EQ(root["Second"], (Json{{"$ref", 3}}));
    EXPECT_FALSE(json.contains("objects"));
    // Member order is the stream's.
    EXPECT_EQ(root.begin().key(), "$id");
    // Three $ keys come before the first member. With a key-sorting JSON type $class would come
    // before $id.
    EXPECT_EQ(std::next(root.begin(), 3).key(), "First");
}

TEST(JsonRenderer, CyclesEndInReferences) {
    const Json json = JsonRenderer::Render(test::ReadStream("touki_self_cycle.bin"));
    EXPECT_EQ(json["root"]["Next"], (Json{{"$ref", 1}}));
}

TEST(JsonRenderer, PrimitiveForms) {
    const Json root = JsonRenderer::Render(test::ReadStream("tvarney_primitives.bin"))["root"];
    // The text is compared because a float merely widened to double would print as
    // 745.010009765625.
    EXPECT_EQ(root["float_v"].dump(), "745.01");
    EXPECT_EQ(root["ulong_v"], 17446744973709521615ULL);
    EXPECT_EQ(root["decimal_v"], (Json{{"$decimal", "4310865659943.575646355933126"}}));
    EXPECT_EQ(root["timespan_v"], (Json{{"$timespan", 324161010}}));
    EXPECT_EQ(root["datetime_v"]["kind"], "Local");
    // 1010101010 ticks of 100 ns are 101.010101 seconds, so 1 minute 41. A Local time has no
    // suffix, while the Utc one below ends in Z.
    EXPECT_EQ(root["datetime_v"]["$datetime"], "0001-01-01T00:01:41.0101010");

    const Json date = JsonRenderer::Render(test::ReadStream("touki_datetime_utc.bin"))["root"];
    EXPECT_EQ(date["ticks"], 638855876960000000LL);

    Graph graph;
    auto info = std::make_shared<ClassInfo>();
    info->name = "Odd";
    info->memberNames = {"nan", "inf", "when", "letter"};
    info->memberTypes = {MemberType::Object(), MemberType::Object(), MemberType::Object(), MemberType::Object()};
    graph.SetRootId(graph.AddClass(
        info, {Value::Single(std::numeric_limits<float>::quiet_NaN()),
               Value::Double(-std::numeric_limits<double>::infinity()),
               Value::MakeDateTime({638855876960000000, DateTimeKind::Utc}), Value::MakeChar(U'\u00e9')}));
    const Json odd = JsonRenderer::Render(graph)["root"];
    // JSON has no number for NaN or infinity, so they are rendered as strings.
    EXPECT_EQ(odd["nan"], "NaN");
    EXPECT_EQ(odd["inf"], "-Infinity");
    EXPECT_EQ(odd["when"]["$datetime"], "2025-06-15T12:34:56.0000000Z");
    EXPECT_EQ(odd["letter"], "\u00e9");
    // The hand-built class sets no library name, so the key is left out.
    EXPECT_FALSE(odd.contains("$library"));
}

TEST(JsonRenderer, ArraysShowShapeAndBounds) {
    const Json root = JsonRenderer::Render(test::ReadStream("tvarney_binary_arrays.bin"))["root"];
    EXPECT_EQ(root["rect"]["$array"], "Int32[,]");
    EXPECT_EQ(root["rect"]["$lengths"], (Json{5, 5}));
    EXPECT_EQ(root["rect"]["items"].size(), 25u);
    EXPECT_EQ(root["rectOffset"]["$lowerBounds"], (Json{1, 1}));
    EXPECT_EQ(root["jagged"]["$array"], "Int32[][]");
    // Row i of the jagged array has i + 2 elements, so row 1 holds 0, 1 and 2.
    EXPECT_EQ(root["jagged"]["items"][1]["items"], (Json{0, 1, 2}));
    EXPECT_EQ(root["singleOffset"]["$shape"], "SingleOffset");
}

TEST(JsonRenderer, DeepChainsMoveToObjects) {
    Graph graph;
    auto info = std::make_shared<ClassInfo>();
    info->name = "Link";
    info->memberNames = {"next"};
    info->memberTypes = {MemberType::Object()};
    int32_t next = graph.AddClass(info, {Value::Null()});
    // With the tail above, this makes a chain of 21 objects whose root is the one added last.
    for (int i = 0; i < 20; ++i) next = graph.AddClass(info, {Value::Ref(next)});
    graph.SetRootId(next);
    const int32_t orphan = graph.AddClass(info, {Value::Null()});
    JsonOptions options;
    options.maxDepth = 8;
    const Json json = JsonRenderer::Render(graph, options);
    Json cursor = json["root"];
    int depth = 0;
    // A "$ref" object has no "next" key, so the walk stops where nesting does.
    while (cursor["next"].contains("next")) {
        cursor = cursor["next"];
        ++depth;
    }
    // The root and 7 steps below it make the 8 levels that maxDepth allows.
    EXPECT_EQ(depth, 7);
    ASSERT_TRUE(cursor["next"].contains("$ref"));
    const std::string continued = std::to_string(cursor["next"]["$ref"].get<int>());
    ASSERT_TRUE(json["objects"].contains(continued));
    EXPECT_TRUE(json["objects"].contains(std::to_string(orphan)));
    // Every object appears exactly once as a rendered object, 22 in all.
    EXPECT_EQ(json.dump().find("\"$id\":" + continued), json.dump().rfind("\"$id\":" + continued));
}

}  // namespace
}  // namespace engine::nrbf
