// The copy of remote values into the profile's record: key order, conversions, the switch keys' empty-text
// rule, and the stop at the first value that does not convert. Also the defaults handed to the service.
#include <gtest/gtest.h>

#include <map>

#include "game/analytics/RemoteConfigCopy.h"

namespace game {
namespace {

// Values as a fetched document gives them; keys absent here read as their defaults would (the text of the
// constructor default).
RemoteConfigCopy CopyOf(const std::map<std::string, std::string>& fetched) {
    // Starts from the text of each default, so a test lists only the keys it cares about and the
    // others still convert.
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : RemoteConfigCopy::Defaults(RemoteConfig{})) {
        texts[key] = sdk::FirebaseRemoteConfig::DefaultText(value);
    }
    // Assignment replaces the default's text for a key. An insert would keep the existing entry
    // and lose the fetched value.
    for (const auto& [key, value] : fetched) texts[key] = value;
    // The map is captured by value, so the reader does not depend on this function's local
    // variables.
    return RemoteConfigCopy::Read([texts](const std::string& key) {
        const auto found = texts.find(key);
        // A key without an entry reads as an empty ConfigValue. Entries are marked as remote
        // values even when their text came from a default.
        return found == texts.end() ? sdk::ConfigValue() : sdk::ConfigValue(found->second, sdk::ValueSource::RemoteValue);
    });
}

// The record is taken by value, so the caller's object stays unchanged and the result is returned.
RemoteConfig Applied(const std::map<std::string, std::string>& fetched, RemoteConfig record = {}) {
    CopyOf(fetched).ApplyTo(record);
    return record;
}

// A round trip: record to default values, to text, through the copy and back into a new record.
// Four fields are changed first, so a copy that wrote nothing would not pass.
TEST(RemoteConfigCopyTest, TheDefaultsCopyBackUnchanged) {
    RemoteConfig bootstrap;
    bootstrap.DurationBetweenAds = 45.0f;
    bootstrap.StartInter = 0;
    bootstrap.UseAdmobReward = true;
    bootstrap.LevelCheckNetwork = 17;
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : RemoteConfigCopy::Defaults(bootstrap)) {
        texts[key] = sdk::FirebaseRemoteConfig::DefaultText(value);
    }
    // The number of keys handed to the service. Adding or removing a key means changing this
    // count.
    EXPECT_EQ(texts.size(), 23u);
    // A whole number of seconds must be written without a decimal part, because the copy reads
    // this key as a whole number and stops at a text such as 30.5.
    EXPECT_EQ(texts["DurationBetweenAds"], "45");
    // Booleans as digits: ShowInter and ShowBanner are read as integers by the copy.
    EXPECT_EQ(texts["ShowInter"], "1");
    const RemoteConfigCopy copy = CopyOf(texts);
    EXPECT_TRUE(copy.Complete()) << copy.StoppedAt();
    RemoteConfig record;
    copy.ApplyTo(record);
    // Compares the complete records, so a field whose text did not convert back to the same value
    // shows up here.
    EXPECT_EQ(record, bootstrap);
}

// Each row overrides one or two keys and checks only the fields they feed, on a fresh record.
TEST(RemoteConfigCopyTest, EachKeyConvertsAsTheCopyReadsIt) {
    struct Case {
        std::map<std::string, std::string> fetched;
        // A predicate instead of an expected value, since the fields have different types.
        std::function<bool(const RemoteConfig&)> holds;
        const char* what;
    };
    // A record whose switch is already off, used after the table to tell keeping a value from
    // resetting it.
    RemoteConfig showInterOff;
    showInterOff.ShowInter = false;
    // The switch keys are read as integers and are on above zero, so 5 turns ShowInter on while 0
    // and -3 turn it off. Integers are cut to their low 32 bits: 4294967298 is 2 to the 32nd plus
    // 2 and arrives as 2. Boolean keys accept words in any case as well as digits.
    const std::vector<Case> cases = {
        {{{"DurationBetweenAds", "30"}}, [](const RemoteConfig& r) { return r.DurationBetweenAds == 30.0f; }, "seconds"},
        {{{"StartInter", "0"}}, [](const RemoteConfig& r) { return r.StartInter == 0; }, "StartInter 0"},
        {{{"ShowInter", "0"}}, [](const RemoteConfig& r) { return !r.ShowInter; }, "ShowInter 0 turns off"},
        {{{"ShowInter", "5"}}, [](const RemoteConfig& r) { return r.ShowInter; }, "ShowInter 5 turns on"},
        {{{"ShowInter", "-3"}}, [](const RemoteConfig& r) { return !r.ShowInter; }, "ShowInter negative"},
        {{{"ShowBanner", "0"}}, [](const RemoteConfig& r) { return !r.ShowBanner; }, "ShowBanner 0"},
        {{{"UseAdmobInter", "TRUE"}}, [](const RemoteConfig& r) { return r.UseAdmobInter; }, "boolean word"},
        {{{"UseAdmobReward", "1"}}, [](const RemoteConfig& r) { return r.UseAdmobReward; }, "boolean digit"},
        {{{"TimeFirstInter", "12"}}, [](const RemoteConfig& r) { return r.TimeFirstInter == 12.0f; }, "TimeFirstInter"},
        {{{"InterInteval", "4294967298"}}, [](const RemoteConfig& r) { return r.InterInteval == 2; }, "low 32 bits"},
        {{{"LogLevelDetail", "-1"}}, [](const RemoteConfig& r) { return r.LogLevelDetail == -1; }, "negative"},
        {{{"CheckNetwork", "on"}, {"LevelCheckNetwork", "9"}},
         [](const RemoteConfig& r) { return r.CheckNetwork && r.LevelCheckNetwork == 9; }, "last keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RemoteConfigCopy copy = CopyOf(c.fetched);
        EXPECT_TRUE(copy.Complete()) << copy.StoppedAt();
        RemoteConfig record;
        copy.ApplyTo(record);
        EXPECT_TRUE(c.holds(record));
    }
    // An empty switch text keeps the record's own value, whatever it is.
    EXPECT_FALSE(Applied({{"ShowInter", ""}}, showInterOff).ShowInter);
    // The same empty text on a default record leaves the switch on, so the result follows the
    // record and not a fixed value.
    EXPECT_TRUE(Applied({{"ShowInter", ""}}).ShowInter);
}

// Each bad text is tried with good values for an early key and for the last key, to show which
// side of the stop gets written.
TEST(RemoteConfigCopyTest, ABadValueStopsTheCopyThere) {
    // Values that differ from both the defaults and the fetched texts, so a kept field can be told
    // from a written or reset one.
    RemoteConfig before;
    before.UseAdmobInter = true;
    before.TimeFirstInter = 7.0f;
    before.LevelCheckNetwork = 3;
    struct Case {
        const char* key;
        const char* text;
    };
    // The float fields TimeFirstInter and DurationBetweenAds refuse fractions. Empty text is an
    // error for InitGold, although a switch key would accept it.
    for (const Case& c : {Case{"UseAdmobInter", "maybe"}, Case{"TimeFirstInter", "2.5"}, Case{"InitGold", ""},
                          Case{"ShowBanner", "yes"}, Case{"DurationBetweenAds", "30.5"}}) {
        SCOPED_TRACE(c.key);
        const RemoteConfigCopy copy = CopyOf({{"StartInter", "0"}, {"LevelCheckNetwork", "8"}, {c.key, c.text}});
        EXPECT_FALSE(copy.Complete());
        EXPECT_EQ(copy.StoppedAt(), c.key);
        RemoteConfig record = before;
        copy.ApplyTo(record);
        // Keys after the bad one keep their values; the last key never changes.
        EXPECT_EQ(record.LevelCheckNetwork, 3);
        // StartInter is read before UseAdmobInter, TimeFirstInter and ShowBanner, so it becomes 0
        // when one of those is bad. InitGold and DurationBetweenAds come earlier; a stop there
        // leaves StartInter as it was. Changing the reading order of the keys changes this list.
        const bool reachedStartInter = std::string(c.key) == "UseAdmobInter" || std::string(c.key) == "TimeFirstInter" ||
                                       std::string(c.key) == "ShowBanner";
        EXPECT_EQ(record.StartInter, reachedStartInter ? 0 : before.StartInter);
        if (std::string(c.key) == "UseAdmobInter") {
            // The bad key keeps the record's own true instead of falling to false, and
            // TimeFirstInter, which is read later, keeps its 7.
            EXPECT_TRUE(record.UseAdmobInter);
            EXPECT_EQ(record.TimeFirstInter, 7.0f);
        }
    }
}

}  // namespace
}  // namespace game
