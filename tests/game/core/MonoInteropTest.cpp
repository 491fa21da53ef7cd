// A real BinaryFormatter (Mono's) reads the profile we store and writes one of its own, which we read back.
// The C# program has the same record classes, in an assembly named as our library record names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "game/core/ProfileCodec.h"
#include "game/core/Utility.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

// Proves the profile format against Mono's own BinaryFormatter, in both directions. The C# source
// below is written to the test folder, compiled with mcs and run with mono. It deserializes our
// stream, reports what it saw as name=value lines, changes the profile and serializes it again.
// The test then checks the report, applies the same changes to its own copy and compares that with
// the stream Mono wrote. The C# classes, their field names and types, and the edits in Main must
// therefore stay in step with the C++ records and the expectations further down.
const char* const kProgram = R"cs(
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable] public enum DriveDirect { Left = 0, Right = 1 }
[Serializable] public enum DriveMobile { Steer = 0, Button = 1 }

[Serializable] public class RemoteConfig {
    public float DurationBetweenAds; public int BaseGold; public int CoinGold; public int InitGold; public int NumberRevive;
    public bool ShowInter; public bool UseAdmobInter; public bool UseAdmobReward; public float TimeFirstInter;
    public bool UseOpenInter; public bool AdditionInter; public int InterInteval; public int LogLevelDetail; public int StartCar;
    public int ReviveFree; public int ShowInterGarage; public int ShowInterRoute; public int DelayInter; public int NumberComplete;
    public int StartInter; public bool ShowBanner; public bool CheckNetwork; public int LevelCheckNetwork;
}

[Serializable] public class LevelModel {
    public int levelId; public string levelName; public string levelSource; public float levelTime; public int mode;
    public int baseGold; public int collectedCoin; public long currentTime; public long bestTime; public long goodTime;
    public int star; public int currentStar; public bool firstTime; public bool unlock; public bool current; public int totalScore;
}

[Serializable] public class CarModel {
    public int carId; public int price; public int key; public string thumbnail; public string carName; public string carSource;
    public float mass; public float bonusPassLevel; public float engine; public float brake; public float steering;
    public string carThumb; public List<string> carDes; public List<int> color; public int baseColor;
}

[Serializable] public class PlayerModel {
    public float sound; public float music; public int quality; public DriveDirect driveDirect; public DriveMobile driveType;
    public int currentCar; public int currentColor; public int currentSteer; public int currentLevel; public int currentMode;
    public int unlockLevel; public List<int> colorUnlocked; public List<int> steerUnlocked; public bool chooseLang;
    public bool firstStart; public int dayLogin; public bool dailyReward; public int currentGold; public DateTime lastLogin;
    public DateTime lastClaim; public RemoteConfig remoteConfig; public bool removeAds; public bool showRate;
    public bool dailyRewardShow; public int completeCount; public int failCount; public List<LevelModel> levelData;
    public List<CarModel> listCar;
}

public static class Program {
    static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }

    public static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        PlayerModel p;
        using (var input = File.OpenRead(args[0])) p = (PlayerModel)formatter.Deserialize(input);
        using (var report = new StreamWriter(args[2])) {
            report.WriteLine("sound=" + F(p.sound));
            report.WriteLine("music=" + F(p.music));
            report.WriteLine("driveDirect=" + p.driveDirect);
            report.WriteLine("driveType=" + p.driveType);
            report.WriteLine("currentGold=" + p.currentGold);
            report.WriteLine("lastLogin=" + p.lastLogin.Ticks + " " + p.lastLogin.Kind);
            report.WriteLine("lastClaim=" + p.lastClaim.Ticks + " " + p.lastClaim.Kind);
            report.WriteLine("colorUnlocked=" + p.colorUnlocked.Count + "/" + p.colorUnlocked.Capacity);
            report.WriteLine("steerUnlocked=" + string.Join(",", p.steerUnlocked));
            report.WriteLine("levelData=" + p.levelData.Count + "/" + p.levelData.Capacity);
            report.WriteLine("level4=" + p.levelData[3].levelName + " " + p.levelData[3].totalScore + " " + p.levelData[3].unlock);
            report.WriteLine("level3Source=" + (p.levelData[2].levelSource == null ? "null" : "'" + p.levelData[2].levelSource + "'"));
            report.WriteLine("sharedLevel=" + Object.ReferenceEquals(p.levelData[0], p.levelData[10]));
            report.WriteLine("listCar=" + p.listCar.Count + " " + p.listCar[9].carSource + " " + F(p.listCar[9].steering));
            report.WriteLine("carDes=" + string.Join("|", p.listCar[4].carDes.ConvertAll(d => d ?? "<null>")) + " " + (p.listCar[0].carDes == null));
            report.WriteLine("nullNames=" + (p.levelData[5].levelName == null) + " " + (p.listCar[6].carName == null) + " " + (p.listCar[7].carThumb == null));
            report.WriteLine("remote=" + F(p.remoteConfig.DurationBetweenAds) + " " + p.remoteConfig.StartInter + " " + p.remoteConfig.ShowInter);
        }
        // Changes of the kind the game makes, so the stream Mono writes is its own.
        p.currentGold += 1000;
        p.colorUnlocked.Add(5);
        p.levelData[3].totalScore = 4242;
        p.lastClaim = new DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind.Utc);
        p.listCar.Add(new CarModel { carId = 11, carName = "", carSource = "Car11", carThumb = "", mass = 900,
                                     color = new List<int> { 3 }, baseColor = 3 });
        using (var output = File.Create(args[1])) formatter.Serialize(output, p);
        return 0;
    }
}
)cs";

// Returns the first match in PATH order, or an empty string when PATH is unset or no folder has
// the program; the caller takes empty to mean not installed.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return {};
}

// Read as binary so the serialized stream arrives unaltered. A file that cannot be opened yields
// an empty string, so a missing log or report leads to a failed check and not to a crash.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Runs a command line, its output to `log`; true on exit status 0.
bool RunCommand(const std::string& command, const std::filesystem::path& log) {
    // The order of the redirections matters: output goes to the log first, and then errors join
    // it, so compiler messages and Mono's stack traces land there too.
    return std::system((command + " > '" + log.string() + "' 2>&1").c_str()) == 0;
}

// Adds nothing to the fixture; it names the suite and brings the private folder that holds the
// source, the program, both streams and the logs.
class MonoInterop : public test::CoreFixture {};

TEST_F(MonoInterop, MonoReadsOurProfileAndWritesOneWeRead) {
    const std::string mcs = FindOnPath("mcs");
    const std::string mono = FindOnPath("mono");
    if (mcs.empty() || mono.empty()) {
        GTEST_SKIP() << "Mono's C# compiler or runtime is not installed (Debian packages mono-mcs and mono-runtime; "
                        "scripts/setup.sh installs them)";
    }
    // The formatter writes the assembly name into the stream and resolves classes by it. On the C#
    // side the simple name comes from the output file Velmora.exe and the version from the
    // AssemblyVersion attribute, so all three have to change together.
    ASSERT_EQ(ProfileCodec::LibraryName(), "Velmora, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
        << "the C# program's assembly must carry our library record's name";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the compiler opens it.
    std::ofstream(folder / "Program.cs") << kProgram;
    const std::filesystem::path log = folder / "build.log";
    // Single quotes keep a path with spaces in one shell word. The log is read only if the command
    // fails, as gtest evaluates the streamed message only then.
    ASSERT_TRUE(RunCommand("'" + mcs + "' -nologo -out:'" + (folder / "Velmora.exe").string() + "' '" +
                               (folder / "Program.cs").string() + "'",
                           log))
        << ReadFile(log);

    auto ours = test::FullProfile();
    // Entries 0 and 10 now share one record, level 1 in place of level 11, so the stream must
    // refer twice to a single object. The Set also counts as a list change, which Mono has to
    // preserve.
    ours->levelData.Set(10, ours->levelData[0]);
    // These are the raw bytes, without the Base64 wrapping of the stored text, since the C#
    // program deserializes the file directly.
    auto bytes = Utility::ToByteArray(*ours);
    ASSERT_TRUE(bytes.Ok());
    std::ofstream(folder / "ours.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Get().data()), std::streamsize(bytes.Get().size()));
    // The arguments fill args[0] to args[2]: the stream to read, the stream to write and the
    // report. An exception in the C# program ends it with a non-zero status, so the assertion
    // fails and shows run.log.
    ASSERT_TRUE(RunCommand("'" + mono + "' '" + (folder / "Velmora.exe").string() + "' '" +
                               (folder / "ours.bin").string() + "' '" + (folder / "theirs.bin").string() + "' '" +
                               (folder / "report.txt").string() + "'",
                           folder / "run.log"))
        << ReadFile(folder / "run.log");

    // What Mono read from our stream.
    std::map<std::string, std::string> report;
    std::stringstream lines(ReadFile(folder / "report.txt"));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so a value may contain more of them; lines without one
        // are ignored.
        const size_t equals = line.find('=');
        if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    // Looking up a name the report lacks yields an empty string, so a missing line fails its own
    // check. Floats are printed in the invariant culture, so the decimal point does not depend on
    // the machine's locale.
    EXPECT_EQ(report["sound"], "0.25");
    EXPECT_EQ(report["music"], "0.75");
    EXPECT_EQ(report["driveDirect"], "Right");
    EXPECT_EQ(report["driveType"], "Button");
    EXPECT_EQ(report["currentGold"], "123456");
    EXPECT_EQ(report["lastLogin"], "638855876960000000 Utc");
    EXPECT_EQ(report["lastClaim"], "638000000000000000 Local");
    // Count and capacity: eight adds to an empty list grow it to 4 and then 8, leaving it exactly
    // full.
    EXPECT_EQ(report["colorUnlocked"], "8/8");
    EXPECT_EQ(report["steerUnlocked"], "1,2,3");
    EXPECT_EQ(report["levelData"], "49/64");
    // Entry 3 is level 4: FullProfile named it, gave it 1000 + 3 points and unlocked it.
    EXPECT_EQ(report["level4"], "Harbour 1003 True");
    EXPECT_EQ(report["level3Source"], "null");
    EXPECT_EQ(report["sharedLevel"], "True");
    EXPECT_EQ(report["listCar"], "10 Car10 86");
    // The last word answers a separate question, whether car 1's description list is null.
    EXPECT_EQ(report["carDes"], "fast||<null>|red True");
    EXPECT_EQ(report["nullNames"], "True True True");
    EXPECT_EQ(report["remote"], "30 0 False");

    // What Mono wrote, read by us: our profile with Mono's changes.
    const std::string theirs = ReadFile(folder / "theirs.bin");
    // The span only views the bytes in theirs, so that string has to stay alive during the call.
    auto back =
        Utility::ReadProfile(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(theirs.data()), theirs.size()));
    ASSERT_TRUE(back.Ok()) << back.Failure().ToString();
    // An alias, not a copy: the edits below change ours itself, which is possible because its
    // stream was written earlier. They repeat the C# edits one for one.
    PlayerModel& expected = *ours;
    expected.currentGold += 1000;
    // Add is used, not a rebuilt list, because the comparison also covers capacity and change
    // count.
    expected.colorUnlocked.Add(5);
    expected.levelData[3]->totalScore = 4242;
    expected.lastClaim = DateTime{638397614450000000, engine::nrbf::DateTimeKind::Utc};  // 2024-01-02T03:04:05Z
    auto car = std::make_shared<CarModel>(11);
    car->carSource = "Car11";
    car->mass = 900;
    // The C# initializer sets no engine, brake or steering, so these are 0 there, and whatever the
    // C++ constructor chose must be cleared to match.
    car->engine = 0;
    car->brake = 0;
    car->steering = 0;
    car->color = List<int32_t>{3};
    car->baseColor = 3;
    expected.listCar.Add(car);
    test::ExpectSameProfile(expected, *back.Get());
    // The ninth paint overflows the full array of 8, so Mono doubles it to 16.
    EXPECT_EQ(back.Get()->colorUnlocked.Capacity(), 16);
    // The profile comparison goes by value and would accept two equal copies, so identity is
    // checked here.
    EXPECT_EQ(back.Get()->levelData[0].get(), back.Get()->levelData[10].get()) << "Mono kept the shared level";
}

}  // namespace
}  // namespace game
