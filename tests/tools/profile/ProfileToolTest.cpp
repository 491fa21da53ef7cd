// velmora-profile: show, export, import and decode, their refusals, and one-line errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UserData.h"
#include "engine/nrbf/Base64.h"
#include "game/core/GameController.h"
#include "game/core/LevelHelper.h"
#include "game/core/Utility.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestFiles.h"
#include "tools/profile/ProfileTool.h"

namespace tools {
namespace {

// Runs the profile tool in-process on a temporary data folder and checks its exit code, its two
// output streams and what the store holds afterwards. Tests first save a profile through the
// game's own code with StoreProfile, then call Run, which clears the streams and adds the data
// folder to the arguments, and finally look at out, err or Stored. The game and the tool share the
// process-wide default KeyValueStore, so tests reset it whenever the next access has to open the
// file anew.
class ProfileToolTest : public ::testing::Test {
protected:
    // The data folder exists but holds no store yet, so a test that skips StoreProfile meets the
    // missing-store case. The application identifier is the key under which the saved profile is
    // read back.
    void SetUp() override {
        folder = temp.Path();
        ASSERT_FALSE(folder.empty());
        std::filesystem::create_directories(folder / "data");
        key = engine::Device::ApplicationIdentifier();
    }
    // The default store belongs to the whole process; dropping it here keeps the next test from
    // working on this test's folder.
    void TearDown() override { engine::KeyValueStore::ResetDefault(); }
    // Runs the tool on the test's data folder.
    int Run(std::vector<std::string> arguments) {
        // Both streams are emptied first, so a check after several runs sees the output of the
        // last one alone.
        out.str("");
        err.str("");
        // The option goes in front, so the command and its own arguments keep their order behind
        // it.
        arguments.insert(arguments.begin(), {"--data-dir", (folder / "data").string()});
        return ProfileTool::Run(arguments, out, err);
    }
    // Stores a profile with 49 levels and 777 coins through the game's own save.
    game::PlayerModel StoreProfile() {
        // The folder is set before the store is reset, so that the store opened by the save below
        // is the one in the test's folder.
        engine::UserData::SetDirectory(folder / "data");
        engine::KeyValueStore::ResetDefault();
        game::PlayerModel player;
        player.levelData = game::LevelHelper::GetListLevel();
        player.currentGold = 777;
        EXPECT_TRUE(game::Utility::SaveGameData(player));
        return player;
    }
    // Binary mode writes zero bytes and line ends unchanged. The stream closes at the end of its
    // statement, so the returned path names a finished file.
    std::string Write(const std::string& name, const std::string& content) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    std::string Stored() { return engine::KeyValueStore::Default().GetString(key); }
    // Searching backwards from position 0 can match at the very start alone, so the prefix must
    // open the text. Exactly one line end is allowed, which also rules out a usage text printed
    // after the error.
    void ExpectOneLineError(const std::string& fragment) {
        const std::string text = err.str();
        EXPECT_EQ(text.rfind("velmora-profile: ", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(fragment), std::string::npos) << text;
    }

    testsupport::TempDirectory temp{"velmora-profile-tool"};
    std::filesystem::path folder;
    std::string key;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ProfileToolTest, ShowPrintsTheStoredProfileAsJson) {
    // Nothing has been saved at this point, so the tool must report the missing store with exit
    // code 1.
    EXPECT_EQ(Run({"show"}), 1);
    ExpectOneLineError("no key/value store at");
    StoreProfile();
    ASSERT_EQ(Run({"show"}), 0) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["currentGold"], 777);
    EXPECT_EQ(json["levelData"].size(), 49u);
    EXPECT_EQ(json["levelData"][14]["baseGold"], 500);
    EXPECT_EQ(json["lastLogin"]["kind"], "Utc");
    EXPECT_EQ(json["driveType"], "Steer");
    EXPECT_EQ(json["listCar"][0]["carSource"], "Car1");
    // The printed text is compared, not the value, so a number with stray digits behind 0.5 would
    // fail.
    EXPECT_EQ(json["music"].dump(), "0.5");
}

// A stored drive value outside the enumerations (a number no release wrote) is shown as the game reads it.
TEST_F(ProfileToolTest, ShowNamesDriveValuesAsTheGameReadsThem) {
    engine::Engine engine;
    // An empty scene is enough: it only has to hold the GameController whose _player is set before
    // GetControlType is asked.
    engine.GetSceneManager().Register("Test", 0, [](engine::Scene&) {});
    engine.GetSceneManager().LoadSceneNow("Test");
    auto* bootstrap =
        engine.GetSceneManager().GetActiveScene()->CreateGameObject("Game")->AddComponent<game::GameController>();
    bootstrap->SetEnabled(false);  // its start-up would load the profile; this test sets one instead
    struct Case {
        int32_t type;
        int32_t side;
        const char* typeName;
        const char* sideName;
        int controlType;
    };
    // Type 0 is Steer and each other number here Button; side 0 is Left and each other number
    // Right. So -1/-1 and 2/2 both give Button, Right and control 4, while 0/7 keeps Steer but
    // falls to Right, which is control 2.
    const Case cases[] = {{0, 0, "Steer", "Left", 1}, {1, 1, "Button", "Right", 4}, {2, 2, "Button", "Right", 4},
                          {-1, -1, "Button", "Right", 4}, {0, 7, "Steer", "Right", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.side));
        game::PlayerModel player = StoreProfile();
        player.driveType = static_cast<game::DriveMobile>(c.type);
        player.driveDirect = static_cast<game::DriveDirect>(c.side);
        ASSERT_TRUE(game::Utility::SaveGameData(player));
        ASSERT_EQ(Run({"show"}), 0) << err.str();
        const auto json = nlohmann::json::parse(out.str());
        EXPECT_EQ(json["driveType"], c.typeName);
        EXPECT_EQ(json["driveDirect"], c.sideName);
        // The running game gets the same values that were stored, so the tool's names and the
        // game's choice are checked on one profile.
        bootstrap->_player = std::make_shared<game::PlayerModel>(player);
        EXPECT_EQ(game::Utility::GetControlType(), c.controlType);
    }
}

// Looking at a store never changes it: a full disk, a read-only folder, a failing device or another process's lock
// leave the file as it was and nothing is set aside; show prints what it can read, or says in one line why not.
TEST_F(ProfileToolTest, ShowLeavesAStoreThatCannotBeWrittenAlone) {
    struct Case {
        const char* name;
        testsupport::StorageFault fault;
        bool locked;
        bool shows;
    };
    // The first two faults hinder writing alone, so show still succeeds; a failing device and a
    // foreign lock stop the reading as well.
    const Case cases[] = {{"full disk", testsupport::StorageFault::DiskFull, false, true},
                          {"read-only folder", testsupport::StorageFault::ReadOnlyFolder, false, true},
                          {"failing device", testsupport::StorageFault::DeviceFails, false, false},
                          {"locked by another process", testsupport::StorageFault::None, true, false}};
    testsupport::FaultyStorage faults;
    StoreProfile();
    // The store is let go before the bytes are taken, so the copy shows the file at rest and each
    // run of the tool has to open it again.
    engine::KeyValueStore::ResetDefault();
    const std::filesystem::path file = folder / "data" / "prefs.sqlite";
    std::ifstream stream(file, std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(stream), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::OtherProcess other(file);
        faults.Set(c.fault);
        if (c.locked) {
            ASSERT_TRUE(other.HoldLock(true));
        }
        engine::LogCapture log;
        EXPECT_EQ(Run({"show"}), c.shows ? 0 : 1) << err.str();
        if (c.shows) {
            EXPECT_EQ(nlohmann::json::parse(out.str())["currentGold"], 777);
        } else {
            ExpectOneLineError("cannot be read now");
        }
        // The fault and the lock are lifted before the comparison, or the check itself could run
        // into them.
        faults.Set(testsupport::StorageFault::None);
        other.ReleaseLock();
        std::ifstream after(file, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == before) << "the file is as it was";
        for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(ProfileToolTest, ImportOntoAFullDiskChangesNothing) {
    testsupport::FaultyStorage faults;
    StoreProfile();
    const std::string previous = Stored();
    game::PlayerModel other;
    // This is a valid profile encoded as import expects it, so the refusal below comes from the
    // disk and not from the text.
    const std::string text = engine::nrbf::Base64::Encode(game::Utility::ToByteArray(other).Get());
    engine::KeyValueStore::ResetDefault();  // the disk fills after the game has closed the store
    faults.Set(testsupport::StorageFault::DiskFull);
    engine::LogCapture log;
    EXPECT_EQ(Run({"import", Write("other.txt", text)}), 1);
    // The message names the backup step: when the old profile cannot be kept, the new one must not
    // replace it.
    ExpectOneLineError("cannot keep the previous profile (");
    faults.Set(testsupport::StorageFault::None);
    // Reopening makes Stored read what is on the disk rather than what an open store might still
    // hold.
    engine::KeyValueStore::ResetDefault();
    EXPECT_EQ(Stored(), previous);
}

TEST_F(ProfileToolTest, ExportWritesTheBase64Text) {
    StoreProfile();
    ASSERT_EQ(Run({"export"}), 0);
    // The stored text has no line end; export adds one, on the stream and in the file alike.
    EXPECT_EQ(out.str(), Stored() + "\n");
    const std::string file = (folder / "saved.txt").string();
    ASSERT_EQ(Run({"export", file}), 0);
    std::ifstream saved(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), Stored() + "\n");
}

TEST_F(ProfileToolTest, ImportStoresWhatReadsBackAndKeepsThePrevious) {
    StoreProfile();
    const std::string previous = Stored();
    game::PlayerModel other;
    other.currentGold = 5;
    const std::string text = engine::nrbf::Base64::Encode(game::Utility::ToByteArray(other).Get());
    // The added line end mimics an exported file, and the stored text must come out without it, so
    // an export can be imported again.
    ASSERT_EQ(Run({"import", Write("other.txt", text + "\n")}), 0) << err.str();
    EXPECT_EQ(Stored(), text);
    const std::string marker = "kept the previous profile under '";
    const size_t at = out.str().find(marker);
    ASSERT_NE(at, std::string::npos) << out.str();
    // The name runs from just behind the marker to the next quote: for a message ending in 'abc'
    // the start is at + marker.size() and the length is 3.
    const std::string backup =
        out.str().substr(at + marker.size(), out.str().find('\'', at + marker.size()) - at - marker.size());
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(backup), previous);
}

TEST_F(ProfileToolTest, ImportRefusesWhatIsNotAProfile) {
    StoreProfile();
    const std::string before = Stored();
    const std::vector<uint8_t> listBytes = testsupport::ReadTestFile("nrbf/touki_list_int32.bin");
    struct Case {
        std::string content;
        const char* reason;
    };
    // The cases fail at different depths: text that is no Base64, a readable stream with the wrong
    // root, and a stream cut short. The last has 24 characters with one padding sign, which makes
    // 17 bytes, hence the position in its message.
    const std::vector<Case> cases = {
        {"not base64 at all", "invalid Base64"},
        {engine::nrbf::Base64::Encode(listBytes),
         "does not read as a profile: the stream's root is a System.Collections"},
        {"AAEAAAD/////AQAAAAAAAAA=", "does not read as a profile: at byte 17: stream ends before its MessageEnd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(Run({"import", Write("bad.txt", c.content)}), 1);
        ExpectOneLineError(c.reason);
        EXPECT_EQ(Stored(), before) << "nothing is stored";
    }
    EXPECT_EQ(Run({"import", (folder / "missing.txt").string()}), 1);
    ExpectOneLineError("cannot read");
}

TEST_F(ProfileToolTest, DecodePrintsAnyStreamRawOrBase64) {
    const std::string path = testsupport::TestFilePath("nrbf/touki_shared_reference.bin").string();
    ASSERT_EQ(Run({"decode", path}), 0) << err.str();
    const auto raw = nlohmann::json::parse(out.str());
    EXPECT_EQ(raw["root"]["First"]["Name"], "shared");
    // Both members hold the same object, so the second is printed as a reference instead of a
    // second copy.
    EXPECT_EQ(raw["root"]["Second"]["$ref"], 3);

    const std::vector<uint8_t> bytes = testsupport::ReadTestFile("nrbf/touki_shared_reference.bin");
    ASSERT_EQ(Run({"decode", Write("stream.b64", engine::nrbf::Base64::Encode(bytes) + "\n")}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()), raw);

    // The explicit length is needed because the text starts with a zero byte; without it the
    // string would be empty.
    EXPECT_EQ(Run({"decode", Write("junk.bin", std::string("\0\1\2", 3))}), 1);
    ExpectOneLineError("at byte 1: stream ends inside the stream header");
    EXPECT_EQ(Run({"decode", Write("junk.txt", "hello")}), 1);
    ExpectOneLineError("neither an NRBF stream nor Base64 of one");
}

TEST_F(ProfileToolTest, WrongUsage) {
    // Wrong usage gives 2, while a command that fails at its work gives 1. The tool is called
    // directly here because Run would add an option to the empty list.
    EXPECT_EQ(ProfileTool::Run({}, out, err), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    ExpectOneLineError("unknown command 'frobnicate'");
    EXPECT_EQ(Run({"import"}), 2);
    ExpectOneLineError("import takes one FILE");
    // This call also goes past Run, so the previous error has to be cleared by hand.
    err.str("");
    EXPECT_EQ(ProfileTool::Run({"show", "--data-dir"}, out, err), 2);
    ExpectOneLineError("--data-dir needs a folder");
}

}  // namespace
}  // namespace tools
