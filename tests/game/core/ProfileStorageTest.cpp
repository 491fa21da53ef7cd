// The stored profile: its [MS-NRBF] shape, round trips of every field, and what happens to unreadable values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/nrbf/Base64.h"
#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/core/LevelHelper.h"
#include "game/core/ProfileCodec.h"
#include "game/core/Utility.h"
#include "tests/game/core/CoreFixture.h"
#include "tests/support/FaultyStorage.h"

namespace game {
namespace {

namespace nrbf = engine::nrbf;
using test::CoreFixture;
using test::FullProfile;

// An encoding failure marks the test as failed but does not stop it: the empty vector travels on
// to the caller, whose own checks then fail on an empty stream.
std::vector<uint8_t> Bytes(const PlayerModel& player) {
    auto bytes = Utility::ToByteArray(player);
    EXPECT_TRUE(bytes.Ok());
    return bytes.Ok() ? bytes.Take() : std::vector<uint8_t>();
}

// Reads the bytes as a graph of raw records and not as a PlayerModel, so a test can look at what
// is stored, or alter it, without going through the profile's own decoding. A failed read is
// reported with its reason and gives an empty graph.
nrbf::Graph Decoded(const std::vector<uint8_t>& bytes) {
    auto graph = nrbf::Reader::Read(bytes);
    EXPECT_TRUE(graph.Ok()) << graph.Failure().ToString();
    return graph.Ok() ? graph.Take() : nrbf::Graph();
}

TEST(ProfileStorage, EveryFieldSurvivesARoundTrip) {
    const auto original = FullProfile();
    const auto back = Utility::FromByteArray(Bytes(*original));
    ASSERT_TRUE(back);
    test::ExpectSameProfile(*original, *back);
    EXPECT_EQ(back->lastLogin.kind, nrbf::DateTimeKind::Utc);
    EXPECT_EQ(back->lastClaim.kind, nrbf::DateTimeKind::Local);
    // Capacity is checked apart from the count because both are stored: the backing array is as
    // long as the capacity, so the 49 levels sit in an array of 64 slots and both numbers must
    // come back.
    EXPECT_EQ(back->colorUnlocked.Capacity(), 8);
    EXPECT_EQ(back->levelData.Capacity(), 64);
    EXPECT_EQ(back->levelData.Count(), 49);
    EXPECT_FALSE(back->levelData[2]->levelSource.has_value());
    EXPECT_EQ(back->levelData[3]->levelName, "Harbour");
    // This has to be an ASSERT, since the next statement dereferences the optional list.
    ASSERT_TRUE(back->listCar[4]->carDes.has_value());
    // The four items cover plain text, empty text and null side by side, so a decoder that folds
    // null into "" (or the reverse) fails here.
    EXPECT_EQ(back->listCar[4]->carDes->Items(),
              (std::vector<std::optional<std::string>>{"fast", "", std::nullopt, "red"}));
    EXPECT_FALSE(back->levelData[5]->levelName.has_value());

    // A new profile, with its empty lists and dates, too.
    const PlayerModel fresh;
    const auto freshBack = Utility::FromByteArray(Bytes(fresh));
    ASSERT_TRUE(freshBack);
    test::ExpectSameProfile(fresh, *freshBack);
    EXPECT_EQ(freshBack->colorUnlocked.Capacity(), 0);
    // The two lists differ in a new profile: one has no backing slots, the other has four. Each
    // must keep its own capacity, even where there is little or nothing in it.
    EXPECT_EQ(freshBack->steerUnlocked.Capacity(), 4);
}

// A stored null (as .NET writes a string field never set) reads as null and is saved as null again, in every
// string member of the records and in a list of strings.
TEST(ProfileStorage, NullStringsStayNullThroughALoadAndASave) {
    struct Case {
        const char* className;
        const char* member;
    };
    const Case cases[] = {{"LevelModel", "levelName"}, {"LevelModel", "levelSource"}, {"CarModel", "thumbnail"},
                          {"CarModel", "carName"},     {"CarModel", "carSource"},     {"CarModel", "carThumb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.member);
        // Each case starts from a freshly encoded graph, so exactly one member of one class is
        // null by this edit and a failure points to that member.
        nrbf::Graph graph = Decoded(Bytes(*FullProfile()));
        int nulled = 0;
        for (const nrbf::Object& object : graph.Objects()) {
            if (object.classInfo && object.classInfo->name == c.className) {
                // The loop sees the objects as const, so the edit goes through Find with the
                // object's id. It only overwrites one slot of an existing object and adds none, so
                // the walk over the graph can go on.
                graph.Find(object.id)->values[*object.classInfo->MemberIndex(c.member)] = nrbf::Value::Null();
                ++nulled;
            }
        }
        // Without this check a class name that matches nothing would leave both counters at 0, and
        // the comparison at the end would pass without testing anything.
        ASSERT_GT(nulled, 0);
        auto stored = nrbf::Writer::Write(graph);
        ASSERT_TRUE(stored.Ok());
        const auto loaded = Utility::FromByteArray(stored.Get());
        ASSERT_TRUE(loaded);
        const nrbf::Graph saved = Decoded(Bytes(*loaded));
        int stillNull = 0;
        for (const nrbf::Object& object : saved.Objects()) {
            if (object.classInfo && object.classInfo->name == c.className) {
                stillNull += object.Member(c.member)->IsNull() ? 1 : 0;
            }
        }
        // nulled counts the objects changed and stillNull those whose member is null after a load
        // and a save. A single null that came back as "" would leave stillNull one short.
        EXPECT_EQ(stillNull, nulled);
    }

    // An element of carDes: the stored list's array keeps its null slot.
    const auto player = FullProfile();
    const auto loaded = Utility::FromByteArray(Bytes(*player));
    ASSERT_TRUE(loaded);
    const nrbf::Graph saved = Decoded(Bytes(*loaded));
    const nrbf::Object* carDes = nullptr;
    // Strings and arrays have no classInfo and are passed over, as are cars whose carDes is null.
    // For a car that has the list, the path goes from the member to the list object and through
    // its "_items" to the array that holds the elements.
    for (const nrbf::Object& object : saved.Objects()) {
        const nrbf::Value* member = object.classInfo ? object.Member("carDes") : nullptr;
        if (member && !member->IsNull()) carDes = saved.Deref(*saved.Deref(*member)->Member("_items"));
    }
    ASSERT_NE(carDes, nullptr);
    // At least four and not exactly four: the array is as long as the list's capacity, which may
    // exceed its count. The check also has to come before the indexing below.
    ASSERT_GE(carDes->values.size(), 4u);
    // Slot 2 is the null of the fixture's items "fast", "", null, "red"; slot 1 is the empty text,
    // which must stay distinct from it.
    EXPECT_TRUE(carDes->values[2].IsNull());
    EXPECT_FALSE(carDes->values[1].IsNull()) << "\"\" stays text";
}

TEST(ProfileStorage, AnObjectHeldTwiceIsStoredOnceAndReadBackShared) {
    auto player = FullProfile();
    // Puts the same shared level into slots 0 and 10, so the graph has one object with two
    // references to it.
    player->levelData.Set(10, player->levelData[0]);
    const std::vector<uint8_t> bytes = Bytes(*player);
    const auto back = Utility::FromByteArray(bytes);
    ASSERT_TRUE(back);
    // Pointers are compared, not contents: two equal copies would pass a comparison by value but
    // would drift apart at the first change, as the write to totalScore just below shows.
    EXPECT_EQ(back->levelData[0].get(), back->levelData[10].get());
    back->levelData[0]->totalScore = 5;
    EXPECT_EQ(back->levelData[10]->totalScore, 5);
    // The counterpart of the shared pair: levels that were separate objects must not be joined by
    // the round trip.
    EXPECT_NE(back->levelData[1].get(), back->levelData[2].get());

    // Equal strings are one string object, as C# literals are: "" is stored once and referred to after.
    const nrbf::Graph graph = Decoded(bytes);
    int empty = 0;
    for (const nrbf::Object& object : graph.Objects()) {
        if (object.kind == nrbf::ObjectKind::String && object.text.empty()) ++empty;
    }
    EXPECT_EQ(empty, 1);
}

// Walks the decoded graph from the root by following references with Deref, and checks names,
// member order and types. A round trip alone could not show this, because an encoder and a decoder
// that agree on a wrong shape would still pass it.
TEST(ProfileStorage, TheStreamHasTheShapeDotNetGivesTheseClasses) {
    const nrbf::Graph graph = Decoded(Bytes(*FullProfile()));
    const nrbf::Object& root = *graph.Root();
    ASSERT_EQ(root.kind, nrbf::ObjectKind::Class);
    EXPECT_EQ(root.classInfo->name, "PlayerModel");
    EXPECT_EQ(root.classInfo->libraryName, ProfileCodec::LibraryName());
    // The order counts as well as the names, since memberTypes and values are matched to
    // memberNames by position.
    const std::vector<std::string> members = {
        "sound",         "music",        "quality",      "driveDirect", "driveType",   "currentCar",
        "currentColor",  "currentSteer", "currentLevel", "currentMode", "unlockLevel", "colorUnlocked",
        "steerUnlocked", "chooseLang",   "firstStart",   "dayLogin",    "dailyReward", "currentGold",
        "lastLogin",     "lastClaim",    "remoteConfig", "removeAds",   "showRate",    "dailyRewardShow",
        "completeCount", "failCount",    "levelData",    "listCar"};
    EXPECT_EQ(root.classInfo->memberNames, members);
    // An exact comparison of floats works here because 0.25 has an exact binary form.
    EXPECT_EQ(*root.Member("sound")->As<float>(), 0.25f);
    // The raw value keeps the ticks in the low 62 bits and the kind in the two above, so shifting
    // right by 62 leaves just the kind, which is 1 for UTC.
    const nrbf::DateTime lastLogin = *root.Member("lastLogin")->As<nrbf::DateTime>();
    EXPECT_EQ(lastLogin.Raw() >> 62, 1u) << "UTC in the top two bits";

    // Enumerations are inline objects of their class with the one Int32 member "value__".
    const nrbf::Object& drive = *graph.Deref(*root.Member("driveDirect"));
    EXPECT_EQ(drive.classInfo->name, "DriveDirect");
    EXPECT_TRUE(drive.inlineValue);
    // An inline value is part of the object that holds it. Its negative id keeps it apart from the
    // ids of the objects that are stored on their own.
    EXPECT_LT(drive.id, 0);
    EXPECT_EQ(drive.classInfo->memberNames, std::vector<std::string>{"value__"});
    EXPECT_EQ(*drive.Member("value__")->As<int32_t>(), 1);
    // Index 3 is driveDirect in the member list above, after sound, music and quality at 0 to 2.
    EXPECT_EQ(root.classInfo->memberTypes[3], nrbf::MemberType::Class("DriveDirect", ProfileCodec::LibraryName()));

    // Lists are the generic list system class, typed with their element type's assembly.
    const nrbf::Object& levels = *graph.Deref(*root.Member("levelData"));
    EXPECT_TRUE(levels.classInfo->IsSystem());
    EXPECT_EQ(levels.classInfo->name,
              "System.Collections.Generic.List`1[[LevelModel, " + ProfileCodec::LibraryName() + "]]");
    EXPECT_EQ(levels.classInfo->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    const nrbf::Object& items = *graph.Deref(*levels.Member("_items"));
    EXPECT_EQ(items.values.size(), 64u) << "the array is the list's capacity long";
    // The 49 levels take slots 0 to 48, so slot 49 is the first unused one and must be stored as
    // null.
    EXPECT_TRUE(items.values[49].IsNull());
    EXPECT_EQ(items.elementType, nrbf::MemberType::Class("LevelModel", ProfileCodec::LibraryName()));
    EXPECT_EQ(*levels.Member("_size")->As<int32_t>(), 49);
    const nrbf::Object& firstLevel = *graph.Deref(items.values[0]);
    EXPECT_EQ(firstLevel.classInfo->memberNames.size(), 16u);
    // Both sides are pointers to class metadata, so equality means that the second level refers to
    // the description stored with the first and does not carry a copy of its own.
    EXPECT_EQ(firstLevel.classInfo, graph.Deref(items.values[1])->classInfo) << "ClassWithId after the first";

    const nrbf::Object& colors = *graph.Deref(*root.Member("colorUnlocked"));
    // The expected name comes from GenericList, so this holds the profile's codec and that helper
    // to the same spelling for a list of Int32.
    EXPECT_EQ(colors.classInfo->name,
              nrbf::GenericList::TypeName(nrbf::ListElement::Primitive(nrbf::PrimitiveType::Int32)));
    // Read from the inside out: the root's listCar member, the list object, its "_items" array,
    // then the car in slot 0.
    const nrbf::Object& car =
        *graph.Deref(graph.Deref(*graph.Deref(*root.Member("listCar"))->Member("_items"))->values[0]);
    EXPECT_EQ(car.classInfo->name, "CarModel");
    // A list that the car does not have is stored as a null reference, not as an empty list.
    EXPECT_TRUE(car.Member("carDes")->IsNull());
    EXPECT_TRUE(car.Member("thumbnail")->IsNull());
    const nrbf::Object& remote = *graph.Deref(*root.Member("remoteConfig"));
    // The count together with the first and the last name stands in for the full list of 23
    // members.
    EXPECT_EQ(remote.classInfo->memberNames.size(), 23u);
    EXPECT_EQ(remote.classInfo->memberNames.front(), "DurationBetweenAds");
    EXPECT_EQ(remote.classInfo->memberNames.back(), "LevelCheckNetwork");
}

TEST(ProfileStorage, StreamsThatAreNotAProfileGiveNoObjectAndALogLine) {
    const std::vector<uint8_t> good = Bytes(*FullProfile());
    // Despite the name listOfInts, this is a well-formed stream whose root is a single string. It
    // gets through the stream reader and is refused only for the type of its root.
    nrbf::Graph notAProfile;
    notAProfile.SetRootId(notAProfile.AddString("hello"));
    auto listOfInts = nrbf::Writer::Write(notAProfile);
    ASSERT_TRUE(listOfInts.Ok());

    // A LevelModel whose levelId is stored as a string.
    nrbf::Graph wrongMember = Decoded(good);
    for (const nrbf::Object& object : wrongMember.Objects()) {
        if (object.classInfo && object.classInfo->name == "LevelModel") {
            // The metadata is shared by the levels, as the shape test shows, so it is copied
            // before the edit; changing it in place would alter the type for the other levels too.
            auto info = std::make_shared<nrbf::ClassInfo>(*object.classInfo);
            info->memberTypes[0] = nrbf::MemberType::String();
            nrbf::Object* mutableObject = wrongMember.Find(object.id);
            mutableObject->classInfo = info;
            // Type and value change together, so the stream stays well formed and only the
            // profile's check of levelId has a reason to refuse it. String may add an object to
            // the graph being walked, so the break must follow before the loop takes another step.
            mutableObject->values[0] = wrongMember.String("one");
            break;
        }
    }
    auto wrongBytes = nrbf::Writer::Write(wrongMember);
    ASSERT_TRUE(wrongBytes.Ok());

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The first two cases fail while the stream itself is read. The last two are complete streams
    // that are refused for what they contain.
    const std::vector<Case> cases = {
        {"empty", {}, "stream ends inside the stream header"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "stream ends"},
        {"wrong root type", listOfInts.Get(), "the stream's root is a string, not a PlayerModel"},
        {"wrong member type", wrongBytes.Get(), "member 'levelId' of LevelModel has the wrong type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count of one "exception: " line from including
        // those of earlier cases.
        engine::LogCapture log;
        EXPECT_EQ(Utility::FromByteArray(c.bytes), nullptr);
        EXPECT_EQ(log.Count("exception: "), 1);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
    }
}

// Adds nothing to CoreFixture. The separate name groups the tests that go through the key-value
// store, apart from those above that need only bytes in memory.
class ProfileStore : public CoreFixture {};

TEST_F(ProfileStore, SaveStoresBase64UnderTheApplicationIdentifier) {
    const auto player = FullProfile();
    ASSERT_TRUE(Utility::SaveGameData(*player));
    EXPECT_EQ(key, "com.velmora.parking");
    const std::string text = StoredText();
    // The profile is encoded a second time for this comparison, so the same profile must give the
    // same bytes on each call.
    EXPECT_EQ(text, nrbf::Base64::Encode(Bytes(*player)));
    // Four Base64 characters carry three bytes, so this pins the first three bytes of the stream.
    EXPECT_EQ(text.substr(0, 4), "AAEA") << "Base64 of the stream header";
    test::ExpectSameProfile(*player, *Utility::LoadGameData());
}

TEST_F(ProfileStore, AFirstRunCreatesAndStoresANewProfile) {
    // Makes sure that the load below takes the path for a missing key and does not read something
    // left in the store.
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey(key));
    const auto player = Utility::LoadGameData();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->levelData.Empty());
    // Read back from the store and not taken from the returned object, so it shows that the new
    // profile was saved as well as created.
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    test::ExpectSameProfile(*player, *stored);
}

// Whatever sits under the key, of whatever type, is kept exactly as it was before a new profile is stored.
TEST_F(ProfileStore, AnUnreadableValueIsKeptUnderABackupKeyByteForByte) {
    // One character is replaced by '*', which is not in the Base64 alphabet, so decoding fails
    // before there is a stream to read. The outer quotes make the result an SQL text literal.
    const auto corrupt = [&] {
        std::string text = nrbf::Base64::Encode(Bytes(*FullProfile()));
        text[40] = '*';
        return "'" + text + "'";
    };
    // Here both the Base64 and the stream are valid, and only the root is of the wrong type, so
    // the failure comes at the last stage of loading.
    const auto wrongRoot = [&] {
        nrbf::Graph graph;
        graph.SetRootId(graph.AddString("not a profile"));
        return "'" + nrbf::Base64::Encode(nrbf::Writer::Write(graph).Get()) + "'";
    };
    // SQL values for the kv row: type column, then the value.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"0", corrupt()},
        {"0", wrongRoot()},
        {"0", "'AAEAAAD/////AQAAAAAAAAAMAgAAAA=='"},
        {"2", "12345"},
        {"1", "0.5"},
        {"0", "x'00ff10'"},
        {"0", "NULL"},
    };
    for (const auto& [type, value] : values) {
        // The encoded profile is long, so the trace shows no more than the first 60 characters of
        // the value.
        SCOPED_TRACE(value.substr(0, 60));
        // Drops the store used by the previous case, so that the load below opens the file again
        // and finds the row written in between.
        engine::KeyValueStore::ResetDefault();
        std::string saved;
        {
            testsupport::OtherProcess other(folder / "prefs.sqlite");
            // Run answers with an empty string on success. INSERT OR REPLACE is needed because the
            // previous case left a new profile under the same key.
            ASSERT_EQ(other.Run("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                "value); INSERT OR REPLACE INTO kv VALUES ('" + key + "', " + type + ", " + value + ");"),
                      "");
            // The row as stored, taken before the game sees it, is the reference for the backup.
            // The enclosing block then ends this second connection before the load begins.
            saved = other.Row(key);
        }
        engine::LogCapture log;
        const auto player = Utility::LoadGameData();
        ASSERT_TRUE(player);
        EXPECT_TRUE(log.Contains("exception: ")) << log.Text();
        const std::string marker = "kept it under '";
        const size_t at = log.Text().find(marker);
        ASSERT_NE(at, std::string::npos) << log.Text();
        // The backup key's ending is not known beforehand, so the key is cut out of the log
        // between the marker and the next quote. With the marker found at 100 and 15 characters
        // long, a closing quote at 160 gives a key that starts at 115 and has 160 - 100 - 15 = 45
        // characters.
        const std::string backup =
            log.Text().substr(at + marker.size(), log.Text().find('\'', at + marker.size()) - at - marker.size());
        // With a start position of 0, rfind can only match at the beginning, so this is a test for
        // a prefix.
        EXPECT_EQ(backup.rfind(key + ".unreadable-", 0), 0u) << backup;
        testsupport::OtherProcess other(folder / "prefs.sqlite");
        EXPECT_EQ(other.Row(backup), saved) << "what the player had is kept as it was";
        // A new profile, as on a first run, is in use and stored.
        EXPECT_TRUE(player->levelData.Empty());
        EXPECT_EQ(player->currentGold, 0);
        ASSERT_TRUE(StoredProfile());
    }
}

}  // namespace
}  // namespace game
