// The velmora executable as tools run it: refusals and exit codes, help, screenshots and sound on disk, settings
// layers, the window under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <stb/stb_image.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/InputScript.h"
#include "engine/core/UserData.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/replay/RecordingFile.h"

#include <nlohmann/json.hpp>

namespace {

// Starts the built executable through a shell and judges it from outside, by its exit code, its
// printed text and the files it leaves. The fixture gives each test a data folder; the test writes
// the scripts or recordings it needs there, calls Velmora, and then reads screenshots, sound,
// trace lines or stored settings. Velmora returns after the process has ended, so those files are
// complete when read. Tests that load the player profile first point this process's user data at
// the same folder, and drop the default store again when they finish.
struct RunResult {
    int exitCode;
    std::string output;  // stdout and stderr
};

// Builds one shell command and waits for it to end. The environment text goes in front of the
// executable, so it can be a variable assignment, an env call or a wrapper such as xvfb-run.
// Standard error is merged into standard output, which lets a test search both in one string. An
// exit code of -1 means the pipe could not be opened or the process did not exit normally.
RunResult Velmora(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " + VELMORA_EXECUTABLE + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    RunResult run{-1, {}};
    if (!pipe) return run;
    // A line longer than 511 characters arrives in several reads, and appending them puts it
    // together again.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    // Called after the output has been read to its end: pclose waits for the process, which could
    // otherwise block on a full pipe.
    const int status = pclose(pipe);
    // The wait status packs more than the exit code, so it is unpacked here. A process ended by a
    // signal has no exit code and becomes -1, which cannot pass for a successful 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The left channel's level and how often it rises through zero, a measure of pitch that holds for an engine's
// harmonic-rich sound as well as for a pure tone.
struct Loudness {
    // Root mean square of the samples scaled to the range of about -1 to 1, so silence is 0 and a
    // full-scale square wave is about 1.
    double rms = 0.0;
    // For a pure tone this is close to its frequency in hertz, as it rises through zero once a
    // cycle.
    double crossingsPerSecond = 0.0;
};

// Measures the stretch between two times in seconds. At 48000 frames a second, 2.5 to 3.4 covers
// about frames 120000 to 163200. The end is cut to the sound's length, and the samples are read as
// interleaved stereo, so callers check for two channels first.
Loudness MeasureLoudness(const engine::AudioClip& sound, double from, double to) {
    const std::span<const std::int16_t> samples = sound.Samples();
    const auto first = static_cast<std::size_t>(from * sound.SampleRate());
    const auto last = std::min(sound.Frames(), static_cast<std::size_t>(to * sound.SampleRate()));
    Loudness loudness;
    // With fewer than two frames there is nothing to compare, so both measures stay 0. This also
    // covers a start past the end of the sound, where the unsigned last - first would wrap to a
    // huge count.
    if (last <= first + 1) return loudness;
    int crossings = 0;
    for (std::size_t frame = first; frame < last; ++frame) {
        // Left and right samples alternate, so frame 3 has its left sample at index 6 and its
        // right one at 7.
        const double value = samples[2 * frame] / 32767.0;
        loudness.rms += value * value;
        // Counts a step from below zero to zero or above, which happens once per cycle of a simple
        // wave; falling crossings are left out. The first frame is skipped because its predecessor
        // lies outside the stretch.
        if (frame > first && samples[2 * (frame - 1)] < 0 && samples[2 * frame] >= 0) ++crossings;
    }
    loudness.rms = std::sqrt(loudness.rms / static_cast<double>(last - first));
    loudness.crossingsPerSecond = crossings / (to - from);
    return loudness;
}

// Gives each test a folder for the run's data and removes it with its contents afterwards, whether
// the test passed or not.
class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process reuse the name, one after another.
        folder = std::filesystem::temp_directory_path() / ("velmora_exe_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(ExecutableTest, RefusalsAreOneLineAndANonZeroExitBeforeAnythingRuns) {
    const std::string dir = folder.string();
    std::ofstream(folder / "lone-x.txt") << "0.5 touch down 0 100\n1 touch up 0\n";
    std::ofstream(folder / "bad.txt") << "# a comment\n0.5 key down Up\n1.0 touch sideways 1 2 3\n2 key press Up\n";
    // The length is passed because a plain C string would end at the zero byte. The 16 characters
    // before it put that byte in column 17, and the whole text is 26 bytes.
    std::ofstream(folder / "nul.txt") << std::string("0.5 key down Upp\0trailing\n", 26);
    std::ofstream(folder / "a-file") << "not a folder";
    // A recording without poses is enough here: it is a readable file whose level, 4, differs from
    // the --level 3 it is played with.
    game::replay::AttemptRecording ofLevel4;
    ofLevel4.level = 4;
    ASSERT_TRUE(game::replay::WriteRecording(folder / "level4.vmrp", ofLevel4));
    const struct {
        std::string arguments;
        std::string environment;
        std::string message;
    } cases[] = {  // runs are bounded by --seconds, so one that wrongly plays on still ends
        {"--no-such-flag", "", "velmora: unknown flag '--no-such-flag'"},
        {"--headless --scene Nowhere", "", "unknown scene 'Nowhere' (scenes: SplashScene, "},
        {"--seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY", "--headless"},  // no display: how to run headless
        {"--headless --seconds 1 --script " + dir + "/absent.txt", "", "absent.txt: cannot be read"},
        {"--headless --seconds 1 --script " + dir, "", dir + ": is a folder, not a script file"},
        {"--headless --seconds 1 --script " + dir + "/lone-x.txt", "", "lone-x.txt:1: touch down at X 100 needs a Y"},
        {"--headless --seconds 1 --script " + dir + "/bad.txt", "", "bad.txt:3: expected 'down', 'move' or 'up' after 'touch', got 'sideways' (and 1 more)"},
        {"--headless --seconds 1 --script " + dir + "/nul.txt", "", "nul.txt:1: column 17 holds the control byte 0x00 (scripts are plain text)"},
        {"--headless --seconds 1 --screenshot 2=late.png", "", "--screenshot at 2 s comes after the run ends (--seconds 1)"},
        {"--headless --seconds 1 --data-dir " + dir + "/a-file", "", "--data-dir: '" + dir + "/a-file' is a file, not a folder"},
        {"--headless --seconds 1 --screenshot 1=" + dir + "/made/not-made/shot.png", "", "folder '" + dir + "/made' does not exist"},
        {"--headless --seconds 1 --audio-out " + dir + "/made/not-made/run.wav", "", "--audio-out: folder '" + dir + "/made' does not exist"},
        {"--seconds 1 --audio-out run.wav", "", "--audio-out records headless runs only"},
        {"--headless --seconds 1 --level 50", "", "--level: '50' is not a level (1 to 49)"},
        {"--headless --seconds 1 --level 3 --scene DriveTest", "", "--level plays in MainScene, not in --scene DriveTest"},
        {"--headless --seconds 1 --replay last", "", "--replay plays a recording of a level: give --level N"},
        {"--headless --seconds 1 --level 3 --replay last --data-dir " + dir, "", "--replay last: level 3 has no recording yet"},
        {"--headless --seconds 1 --level 3 --replay " + dir + "/none.vmrp", "", "--replay: no file '" + dir + "/none.vmrp'"},
        {"--headless --seconds 1 --level 3 --replay " + dir + "/level4.vmrp", "", "is a recording of level 4, not of --level 3"},
    };
    for (const auto& entry : cases) {
        const RunResult run = Velmora(entry.arguments, entry.environment);
        EXPECT_NE(run.exitCode, 0) << entry.arguments;
        EXPECT_NE(run.output.find(entry.message), std::string::npos) << entry.arguments << ": " << run.output;
        // One line and nothing else: no sound device was opened, no frame ran.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << entry.arguments << ": " << run.output;
    }
    // The refused paths lie two missing folders deep, made/not-made, and a refusal must not leave
    // even the first of them behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "made")) << "a refused path grew folders";
}

// Gives no --seconds, so the run ends after its last screenshot at 0.5. The first name is relative
// and the second absolute, yet both files are expected in the data folder: relative output paths
// are resolved against --data-dir.
TEST_F(ExecutableTest, HeadlessRunWritesTimedScreenshotsAndStops) {
    const RunResult run = Velmora("--headless --scene EngineDemo --data-dir " + folder.string() +
                            " --screenshot 0.25=first.png --screenshot 0.5=" + (folder / "second.png").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"first.png", "second.png"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << run.output;
        std::ifstream file(folder / name, std::ios::binary);
        char signature[8] = {};
        file.read(signature, 8);
        // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of
        // 1. If the file is too short, the buffer keeps its zeros and the comparison fails.
        EXPECT_EQ(std::string(signature + 1, 3), "PNG");
        EXPECT_GT(std::filesystem::file_size(folder / name), 10000u);  // a real picture, not a blank one
    }
}

// The counterpart of the refused made/not-made paths: here one folder is missing in front of each
// file, and it is created for relative and absolute paths, for pictures and for sound.
TEST_F(ExecutableTest, AnOutputPathGetsItsLastFolderMadeAndNoMore) {
    const RunResult run = Velmora("--headless --scene EngineDemo --data-dir " + folder.string() +
                                  " --screenshot 0.1=shots/one.png --screenshot 0.2=" + (folder / "more" / "two.png").string() +
                                  " --audio-out sound/run.wav");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "shots" / "one.png")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "more" / "two.png")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "sound" / "run.wav")) << run.output;
}

TEST_F(ExecutableTest, HelpListsTheRegisteredScenesAndTheScriptFormatAsTheReadmeDoes) {
    const RunResult help = Velmora("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screenshot T=FILE"), std::string::npos);
    // The registry's names in build-index order, including the scenes registered next to another one.
    EXPECT_NE(help.output.find("scenes for --scene: SplashScene, GarageScene, MainScene, ControlChooser, DriveTest, CarLineup, AdsTest, SettingsDemo, MenusDemo, PickerDemo, EngineDemo\n"),
              std::string::npos)
        << help.output;
    EXPECT_NE(help.output.find(engine::InputScript::kFormat), std::string::npos) << help.output;

    std::ifstream readmeFile(std::filesystem::path(VELMORA_TEST_DATA_DIR).parent_path() / "README.md");
    const std::string readme{std::istreambuf_iterator<char>(readmeFile), std::istreambuf_iterator<char>()};
    // An unreadable file gives an empty string here. Stopping now reports that one cause instead
    // of a failure for each help line.
    ASSERT_FALSE(readme.empty());
    std::istringstream lines(help.output);
    for (std::string line; std::getline(lines, line);) {
        // Looks for each help line as exact text, leading spaces included, anywhere in the README,
        // so a changed flag description must be copied there. The order of the lines is not
        // checked, and a blank line matches at once.
        EXPECT_NE(readme.find(line), std::string::npos) << "README.md lacks the help line: " << line;
    }
}

TEST_F(ExecutableTest, SettingsComeFromTheFileThenTheEnvironmentThenTheCommandLine) {
    // The profile is stored under the application identifier, so the store shows which layer won.
    const struct {
        std::string environment;
        std::string set;
        const char* identifier;
    } cases[] = {
        {"", "", "com.velmora.parking"},  // data/Settings.json
        {"VELMORA_applicationIdentifier=com.velmora.environment", "", "com.velmora.environment"},
        {"VELMORA_applicationIdentifier=com.velmora.environment", "--set applicationIdentifier=com.velmora.flag",
         "com.velmora.flag"},
    };
    for (const auto& entry : cases) {
        // A separate data folder for each case, so a key stored by an earlier run cannot satisfy
        // or spoil a later one.
        const std::filesystem::path data = folder / entry.identifier;
        const RunResult run = Velmora("--headless --seconds 0.2 --data-dir " + data.string() + " " + entry.set,
                                      entry.environment.empty() ? "" : "env " + entry.environment);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        engine::KeyValueStore store(data / "prefs.sqlite");
        EXPECT_TRUE(store.HasKey(entry.identifier)) << entry.identifier;
        for (const auto& other : cases) {
            // Compared through std::string because the identifiers are C string pointers, and a
            // plain comparison would compare addresses and not text.
            if (std::string(other.identifier) != entry.identifier) {
                // The losing layers must leave no trace. In the third case the flag wins, so
                // neither the environment's identifier nor the file's may appear in the store.
                EXPECT_FALSE(store.HasKey(other.identifier)) << other.identifier;
            }
        }
    }
}

// The engine sound of DriveTest as the player would hear it: louder and higher while the throttle is held.
TEST_F(ExecutableTest, TheRecordedEngineSoundRisesWithTheThrottle) {
    // The throttle is held from 2 s to 3.5 s, which leaves an idle stretch before it to compare
    // with inside the same recording.
    std::ofstream(folder / "throttle.txt") << "2 key down Up\n3.5 key up Up\n";
    const RunResult run = Velmora("--headless --scene DriveTest --seconds 4 --data-dir " + folder.string() + " --script " +
                                  (folder / "throttle.txt").string() + " --audio-out drive.wav");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sound 4.000 s: " + (folder / "drive.wav").string()), std::string::npos) << run.output;
    const engine::AudioClip sound = engine::AudioClip::LoadFile((folder / "drive.wav").string());
    ASSERT_FALSE(sound.Empty());
    // MeasureLoudness takes every second sample as the left channel, so any other channel count
    // would make its numbers meaningless.
    ASSERT_EQ(sound.Channels(), 2);
    // Four seconds of game time must give four seconds of sound, for example 192000 frames at a
    // rate of 48000, with two frames allowed for rounding.
    EXPECT_NEAR(static_cast<double>(sound.Frames()), 4.0 * sound.SampleRate(), 2.0) << "in step with game time";

    // The engine idles from about a second in; the throttle section leaves half a second for the revs to rise.
    const Loudness idle = MeasureLoudness(sound, 1.2, 1.9);
    // Ends at 3.4, just before the key is released at 3.5, so the falling revs are not measured.
    const Loudness throttle = MeasureLoudness(sound, 2.5, 3.4);
    EXPECT_GT(idle.rms, 0.01) << "the idling engine is heard";
    EXPECT_GT(throttle.rms, idle.rms * 1.1);
    // The rate must more than double: an idle of 50 crossings a second needs over 100 here.
    // Loudness alone would not show that the pitch rose.
    EXPECT_GT(throttle.crossingsPerSecond, idle.crossingsPerSecond * 2.0);
}

TEST_F(ExecutableTest, TheWindowOpensUnderAVirtualDisplayAndShowsTheScene) {
    // The shell's command -v fails when the tool is absent. The test is then skipped, since a
    // missing virtual display says nothing about the executable.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = Velmora("--scene EngineDemo --fps 30 --seconds 0.5 --data-dir " + folder.string() +
                                  " --screenshot 0.3=window.png",
                                  // SDL 2.26's X11 video keeps D-Bus and driver allocations past SDL_Quit (a bare
                                  // SDL_Init and SDL_Quit leaks under LeakSanitizer), so leaks are not checked here.
                                  "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    // The final 3 asks for red, green and blue whatever the file holds, so a pixel is three bytes
    // in the offsets below. The file's own channel count goes to channels, which is not used
    // further.
    unsigned char* pixels = stbi_load((folder / "window.png").string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.output;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // The sky above and the lot below: the window shows the scene, not a cleared or black frame.
    const unsigned char* sky = pixels + (static_cast<size_t>(100) * 1280 + 640) * 3;
    // Rows count from the top, so this is column 640 of row 600, at byte (600 * 1280 + 640) * 3 =
    // 2305920. The sky sample is in the same column, 500 rows higher.
    const unsigned char* ground = pixels + (static_cast<size_t>(600) * 1280 + 640) * 3;
    EXPECT_GT(sky[2], sky[0]);  // blue-ish
    int difference = 0;
    for (int channel = 0; channel < 3; ++channel) difference += std::abs(static_cast<int>(sky[channel]) - static_cast<int>(ground[channel]));
    // The sum of the three channel differences, at most 765. A frame of one flat colour gives 0,
    // so 30 asks for a clear contrast without fixing the colours.
    EXPECT_GT(difference, 30);
    // The pixels belong to stb_image and are released with its own function, after the last read
    // of sky and ground.
    stbi_image_free(pixels);
}

TEST_F(ExecutableTest, ALevelRunMakesTheProfileAndTracesTheLevelEveryTenthOfASecond) {
    const std::string dir = folder.string();
    const RunResult run = Velmora("--headless --level 2 --seconds 1 --trace trace.jsonl --data-dir " + dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream trace(folder / "trace.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(nlohmann::json::parse(line));
    // Both ends are traced, so one second at steps of 0.1 gives 11 lines and not 10.
    ASSERT_EQ(lines.size(), 11u) << "0.0 to 1.0 s";
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& at = lines[i];
        // Compared with a small tolerance because tenths are not exact in binary: 0.1 * 3 gives
        // slightly more than 0.3.
        EXPECT_NEAR(at["time"].get<double>(), 0.1 * static_cast<double>(i), 1e-9);
        EXPECT_EQ(at["scene"], "MainScene");
        EXPECT_EQ(at["level"], 2);
        EXPECT_EQ(at["state"], "playing");
        // There is no input script, so nothing drives the car and the state and hit counter should
        // hold the same values from the first line to the last.
        EXPECT_EQ(at["hit_counter"], 5);
        EXPECT_TRUE(at["popups"].is_array());
        for (const char* key : {"position", "heading", "speed_kmh", "gear", "steer", "gas", "brake"}) {
            EXPECT_TRUE(at.contains(key)) << key << " at " << at["time"];
        }
    }
    // The directory is set before the default store is dropped, so that the store opened next by
    // LoadGameData is the one the finished run wrote in this folder.
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    const std::shared_ptr<game::PlayerModel> profile = game::Utility::LoadGameData();
    EXPECT_EQ(profile->currentLevel, 2) << "the run stored a profile on the asked level";
    EXPECT_TRUE(profile->GetLevel(2)->unlock);
    // Drops the store again before TearDown deletes the folder under it, and so that a later test
    // does not start with this profile.
    engine::KeyValueStore::ResetDefault();
}

TEST_F(ExecutableTest, AccessibilityChoicesMadeInALevelHoldInTheNextRunWhichStartsWithoutTheOpeningSweep) {
    // After the opening sweep (5.6 s) the level's settings, the accessibility tab and its three toggles.
    const std::string panel = "Setting/Panel/Content/Accessibility/";
    std::ofstream(folder / "access.txt") << "6.0 touch down 0 IngameCanvas/Hud/Buttons/SettingsButton\n6.1 touch up 0\n"
                                            "6.4 touch down 0 Setting/Panel/Tabs/TabAccessibility\n6.5 touch up 0\n"
                                            "6.8 touch down 0 " << panel << "LargeText/btnLargeText\n6.9 touch up 0\n"
                                            "7.2 touch down 0 " << panel << "Haptics/btnHaptics\n7.3 touch up 0\n"
                                            "7.6 touch down 0 " << panel << "ReduceMotion/btnReduceMotion\n7.7 touch up 0\n";
    // The next run holds the gas from the first half second: the car moves only once the level has started.
    std::ofstream(folder / "gas.txt") << "0.5 key down Up\n3.0 key up Up\n";
    const std::string dir = folder.string();
    // Runs level 2 with a script and returns its trace, one JSON value per line. Both calls use
    // the same data folder, which is how the second run finds the choices of the first. They also
    // share the trace file's name, so the lines are read into memory before the next run starts.
    const auto traced = [&](const std::string& script, int seconds) {
        const RunResult run = Velmora("--headless --level 2 --seconds " + std::to_string(seconds) + " --script " + dir + "/" +
                                      script + " --trace trace.jsonl --data-dir " + dir);
        // An EXPECT, as GoogleTest's ASSERT macros return without a value and cannot be used in a
        // lambda that returns one. After a failed run the caller's check for lines stops the test.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream trace(folder / "trace.jsonl");
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(trace, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    };
    // Haptics starts on while the other two start off, so one tap on each toggle turns haptics off
    // and the others on, giving the opposite of every value here.
    const nlohmann::json none = {{"largeText", false}, {"haptics", true}, {"reduceMotion", false}};
    const nlohmann::json all = {{"largeText", true}, {"haptics", false}, {"reduceMotion", true}};
    const std::vector<nlohmann::json> first = traced("access.txt", 8);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front()["accessibility"], none);
    // The last toggle is released at 7.7 s and the run ends at 8, so the final line is traced
    // after all three changes, while the first line comes long before the first tap at 6.
    EXPECT_EQ(first.back()["accessibility"], all);

    const std::vector<nlohmann::json> next = traced("gas.txt", 3);
    ASSERT_GE(next.size(), 30u);
    EXPECT_EQ(next.front()["accessibility"], all) << "read back at start";
    EXPECT_GT(next[30]["speed_kmh"].get<double>(), 1.0) << "driving at 3 s: no 5.6 s sweep first";
}

TEST_F(ExecutableTest, AReplayOfARecordingsFilePlaysInTheLevelAndTheTraceFollowsItsClock) {
    game::replay::AttemptRecording recording;
    recording.level = 2;
    recording.car = "Car1";
    // Inclusive, so there are 51 poses from 0 to 5.0 s, and the recording lasts exactly the 5.0
    // that the trace is checked for. The car moves along z at half a unit per second and ends at
    // 2.5.
    for (int i = 0; i <= 50; ++i) {
        game::replay::RecordedPose pose;
        pose.time = 0.1f * static_cast<float>(i);
        pose.position = {0.0f, 0.0f, 0.5f * pose.time};
        recording.poses.push_back(pose);
    }
    recording.hits.push_back({2.5f, {0.0f, 0.5f, 3.0f}, {0.0f, 0.0f, -1.0f}, "wall"});
    ASSERT_TRUE(game::replay::WriteRecording(folder / "drive.vmrp", recording));
    // Runs for 6 s, one second longer than the recording, so that the trace also shows the replay
    // after its end.
    const RunResult run = Velmora("--headless --level 2 --replay " + (folder / "drive.vmrp").string() +
                                  " --seconds 6 --trace trace.jsonl --screenshot 1=replay.png --data-dir " + folder.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "replay.png"));
    std::ifstream trace(folder / "trace.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(nlohmann::json::parse(line));
    // Keeps the indexes used below in range, the highest being 58. Six seconds at steps of 0.1
    // give about 61 lines.
    ASSERT_GE(lines.size(), 60u);
    for (const size_t at : {10u, 30u}) {
        const nlohmann::json& line = lines[at];
        // Checked first because the line is a const JSON value, and reading a missing key from one
        // with square brackets is undefined in this library.
        ASSERT_TRUE(line.contains("replay")) << line.dump();
        EXPECT_EQ(line["replay"]["state"], "playing");
        EXPECT_EQ(line["replay"]["mode"], "full");
        EXPECT_EQ(line["replay"]["duration"], 5.0);
        // The view opens on the first frame and plays at 1x: its clock runs with the run's.
        EXPECT_NEAR(line["replay"]["time"].get<double>(), line["time"].get<double>(), 0.05) << line.dump();
    }
    EXPECT_EQ(lines[58]["replay"]["state"], "ended") << "it stops at the end of the recording";
    EXPECT_DOUBLE_EQ(lines[58]["replay"]["time"].get<double>(), 5.0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Replays")) << "watching records no attempt of its own";
}

// The script works by time alone, so its gaps must outlast what they wait for. The car's ad is
// asked for at 6.6 s and lasts 5 s, so it cannot be over before 11.6, and the tap that closes it
// comes at 13.0.
TEST_F(ExecutableTest, FromTheSplashAPlayerGetsACarInTheGarageForARewardedAdAndPlaysALevelWithIt) {
    // 1280x720: the test ads' own button sits at (640, 648). The start-game ad greets the garage; a new player
    // picks a language first; then the next car, its rewarded ad watched to the end (5 s) and closed, the claim
    // popup closed, play, level 1, which a new player reaches through the control chooser (skipped here).
    std::ofstream(folder / "garage.txt") << "5.0 touch down 0 640 648\n5.1 touch up 0\n"
                                            "5.4 touch down 0 GarageCanvas/PupSelectLanguage/Panel/Languages/English\n"
                                            "5.5 touch up 0\n"
                                            "5.7 touch down 0 GarageCanvas/PupSelectLanguage/Panel/Confirm\n5.8 touch up 0\n"
                                            "6.0 touch down 0 GarageCanvas/MainMenu/btnNext\n6.1 touch up 0\n"
                                            "6.5 touch down 0 GarageCanvas/MainMenu/BottomBar/btnBuyCar\n6.6 touch up 0\n"
                                            "13.0 touch down 0 640 648\n13.1 touch up 0\n"
                                            "14.0 touch down 0 GarageCanvas/Claim/Panel/btnClose\n14.1 touch up 0\n"
                                            "14.5 touch down 0 GarageCanvas/MainMenu/BottomBar/btnPlay\n14.6 touch up 0\n"
                                            "15.5 touch down 0 GarageCanvas/pupSelectLevel/Panel/Page/Levels/Level1\n"
                                            "15.6 touch up 0\n"
                                            "16.5 touch down 0 ChooserCanvas/Skip\n16.6 touch up 0\n";
    const std::string dir = folder.string();
    // The last tap is released at 16.6 s, and the 18 s run leaves over a second for MainScene to
    // load and appear in the trace.
    const RunResult run = Velmora("--headless --seconds 18 --script " + dir + "/garage.txt --trace trace.jsonl --data-dir " + dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream trace(folder / "trace.jsonl");
    std::string line, last;
    bool chooser = false;
    while (std::getline(trace, line)) {
        last = line;
        // Remembers the chooser once seen, because it is a passing scene that the script skips and
        // the last line no longer shows it.
        chooser = chooser || nlohmann::json::parse(line)["scene"] == "ControlChooser";
    }
    // Without a trace the string stays empty, and parsing it below would throw instead of
    // reporting the run's output.
    ASSERT_FALSE(last.empty()) << run.output;
    EXPECT_TRUE(chooser) << "a new player's first level starts with the control chooser";
    EXPECT_EQ(nlohmann::json::parse(last)["scene"], "MainScene");
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    const std::shared_ptr<game::PlayerModel> profile = game::Utility::LoadGameData();
    // One tap on the next button moves the garage from the first car to the second, so car 2 is
    // the one the ad must have paid for.
    EXPECT_TRUE(profile->HasCar(2)) << run.output;
    EXPECT_EQ(profile->currentCar, 2) << "the car got is the car played";
    engine::KeyValueStore::ResetDefault();
}

TEST_F(ExecutableTest, ANewPlayerPicksJapanesePaintsTheCarForARewardedAdAndDrivesLevelOneInThatPaint) {
    // 1280x720: the test ads' own button sits at (640, 648). After the start-game ad: Japanese, a swipe across
    // the showroom, the paint list, paint 3 (locked for a new player), its rewarded ad watched to the end (5 s)
    // and closed, the claim popup closed, play, the control chooser skipped, level 1.
    std::ofstream(folder / "paint.txt") << "5.0 touch down 0 640 648\n5.1 touch up 0\n"
                                           "5.4 touch down 0 GarageCanvas/PupSelectLanguage/Panel/Languages/Japanese\n"
                                           "5.5 touch up 0\n"
                                           "5.7 touch down 0 GarageCanvas/PupSelectLanguage/Panel/Confirm\n5.8 touch up 0\n"
                                           "6.0 touch down 0 800 380\n6.1 touch move 0 650 380\n6.2 touch move 0 500 380\n"
                                           "6.3 touch up 0\n"
                                           "6.8 touch down 0 GarageCanvas/MainMenu/BottomBar/btnColor\n6.9 touch up 0\n"
                                           "8.0 touch down 0 GarageCanvas/MainMenu/ListPanel/ListColor/Color3\n8.1 touch up 0\n"
                                           "8.5 touch down 0 GarageCanvas/MainMenu/BottomBar/btnBuyColor\n8.6 touch up 0\n"
                                           "15.0 touch down 0 640 648\n15.1 touch up 0\n"
                                           "16.0 touch down 0 GarageCanvas/Claim/Panel/btnClose\n16.1 touch up 0\n"
                                           "16.5 touch down 0 GarageCanvas/MainMenu/BottomBar/btnPlay\n16.6 touch up 0\n"
                                           "17.5 touch down 0 GarageCanvas/pupSelectLevel/Panel/Page/Levels/Level1\n"
                                           "17.6 touch up 0\n"
                                           "18.5 touch down 0 ChooserCanvas/Skip\n18.6 touch up 0\n";
    const std::string dir = folder.string();
    // The paint's ad starts after the tap released at 8.6 s and lasts 5 s, so the closing tap at
    // 15.0 leaves over a second of margin. The run then continues 1.4 s past the last release at
    // 18.6.
    const RunResult run = Velmora("--headless --seconds 20 --script " + dir + "/paint.txt --trace trace.jsonl --data-dir " + dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream trace(folder / "trace.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(lines.empty()) << run.output;
    // Finds the first trace line at or after a time, allowing a tiny margin so that a 6.0 stored
    // as slightly less still counts. Past the end of the trace it gives a null value, whose fields
    // are null too, so a comparison with a name fails and nothing is read out of range.
    const auto at = [&](double time) -> nlohmann::json {
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) { return l["time"] >= time - 1e-9; });
        return found == lines.end() ? nlohmann::json() : *found;
    };
    EXPECT_EQ(at(0.0)["language"], "English") << "a new player starts in the default language";
    EXPECT_EQ(at(6.0)["scene"], "GarageScene");
    // The language is confirmed by the tap released at 5.8 s, so the line at 6.0 is the first full
    // look at the garage after it, before the swipe has moved.
    EXPECT_EQ(at(6.0)["language"], "Japanese") << "the garage shows the language just picked";
    const nlohmann::json& last = lines.back();
    EXPECT_EQ(last["scene"], "MainScene");
    EXPECT_EQ(last["level"], 1);
    EXPECT_EQ(last["language"], "Japanese");
    // Paint 3 must agree in three places: this texture on the car in the level, the unlocked
    // paints in the profile, and the profile's current paint.
    EXPECT_EQ(last["paint"], "Textures/Paint/Paint3") << "the level's car wears the paint got in the garage";
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    EXPECT_EQ(engine::KeyValueStore::Default().GetString("Localization.Language", ""), "Japanese");
    const std::shared_ptr<game::PlayerModel> profile = game::Utility::LoadGameData();
    EXPECT_TRUE(profile->colorUnlocked.Contains(3)) << run.output;
    EXPECT_EQ(profile->currentColor, 3) << "the paint got is the paint played";
    // As after the other profile checks, the store is dropped before the fixture removes its
    // folder.
    engine::KeyValueStore::ResetDefault();
}

}  // namespace
