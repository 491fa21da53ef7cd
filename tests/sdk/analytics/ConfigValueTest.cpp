// The remote values' conversions: the real service's integer and boolean rules, defaults kept as text, and the
// document shape a source must answer.
#include <gtest/gtest.h>

#include <limits>

#include "sdk/analytics/ConfigValue.h"
#include "sdk/analytics/FirebaseRemoteConfig.h"

namespace sdk {
namespace {

// Checks how remote texts convert to integers and booleans, how typed defaults become text, and
// which JSON documents are accepted. Conversions return a Result, so an unfit text shows up as a
// failure and not as a zero or false that looks real. Tables of good and bad texts mark the
// borders of each rule, and the messages quote the entry that broke it. The tests share no state.
TEST(ConfigValueTest, IntegersAreDecimalDigitsWithAnOptionalSignAndSpace) {
    // Leading zeros stay decimal, so "007" is 7. The last two entries are the ends of the 64-bit
    // range; one step past either end is in the bad list, so overflow is refused and not wrapped.
    const std::vector<std::pair<std::string, std::int64_t>> good = {
        {"30", 30}, {"0", 0}, {"-7", -7}, {"+5", 5}, {" 12\t", 12}, {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}};
    for (const auto& [text, value] : good) {
        engine::Result<std::int64_t> read = ConfigValue(text, ValueSource::RemoteValue).LongValue();
        ASSERT_TRUE(read.Ok()) << '"' << text << "\": " << read.Failure().message;
        EXPECT_EQ(read.Get(), value) << text;
    }
    // Space is allowed around the number but not inside it or after the sign. A fraction is
    // refused even when it is whole, as in "30.0".
    for (const char* bad : {"", " ", "2.5", "30.0", "1e3", "0x10", "12abc", "- 3", "1 000", "true",
                            "9223372036854775808", "-9223372036854775809", "+", "--1"}) {
        EXPECT_FALSE(ConfigValue(bad, ValueSource::RemoteValue).LongValue().Ok()) << '"' << bad << '"';
    }
}

TEST(ConfigValueTest, BooleansAcceptTheServicesWordsInAnyCase) {
    for (const char* yes : {"1", "true", "TRUE", "True", "t", "yes", "Y", "on", "ON"}) {
        engine::Result<bool> read = ConfigValue(yes, ValueSource::RemoteValue).BooleanValue();
        ASSERT_TRUE(read.Ok()) << yes;
        EXPECT_TRUE(read.Get()) << yes;
    }
    // Empty text is a valid false here, while LongValue refuses it.
    for (const char* no : {"0", "false", "False", "f", "no", "N", "off", ""}) {
        engine::Result<bool> read = ConfigValue(no, ValueSource::DefaultValue).BooleanValue();
        ASSERT_TRUE(read.Ok()) << '"' << no << '"';
        EXPECT_FALSE(read.Get()) << no;
    }
    // Unlike integers, booleans are not trimmed: " true" fails where " 12\t" passes.
    for (const char* bad : {"2", "-1", "yes!", " true", "enabled", "truee"}) {
        EXPECT_FALSE(ConfigValue(bad, ValueSource::RemoteValue).BooleanValue().Ok()) << '"' << bad << '"';
    }
}

TEST(ConfigValueTest, AnUnknownKeyReadsAsTheStaticValue) {
    const ConfigValue unknown;
    EXPECT_EQ(unknown.Source(), ValueSource::StaticValue);
    EXPECT_EQ(unknown.StringValue(), "");
    // The fallbacks differ from the expected results, so 0 and false prove that the conversions
    // succeeded. For a remote value the same empty text would fail as an integer.
    EXPECT_EQ(unknown.LongValue().ValueOr(-1), 0);
    EXPECT_EQ(unknown.BooleanValue().ValueOr(true), false);
}

TEST(ConfigValueTest, DefaultsAreKeptAsTheTextTheirTypePrints) {
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(true), "1");
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(false), "0");
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(std::int64_t{-12}), "-12");
    // A whole float prints without a decimal point; "1.0" could not be read back by LongValue.
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(1.0f), "1");
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(0.0f), "0");
    // The float prints in its own precision; widened to double first, it would show digits such as
    // 0.10000000149.
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(0.1f), "0.1");
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(2.5), "2.5");
    EXPECT_EQ(FirebaseRemoteConfig::DefaultText(std::string("x")), "x");
}

TEST(ConfigValueTest, ADocumentIsAnObjectOfTextEntries) {
    engine::Result<std::map<std::string, std::string>> good = ParseRemoteConfigDocument(R"({"A":"1","B":""})");
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(good.Get(), (std::map<std::string, std::string>{{"A", "1"}, {"B", ""}}));
    EXPECT_TRUE(ParseRemoteConfigDocument("{}").Ok());
    // One entry that is not text spoils the whole document: numbers, booleans and nested objects
    // are refused, not converted.
    for (const char* bad : {"", "{", R"({"A":"1",})", R"(["A"])", R"("text")", R"({"A":1})", R"({"A":true})",
                            R"({"A":{"b":"c"}})"}) {
        EXPECT_FALSE(ParseRemoteConfigDocument(bad).Ok()) << bad;
    }
}

}  // namespace
}  // namespace sdk
