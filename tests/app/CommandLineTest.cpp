// The executable's flags: what each one sets, and the clear refusals of unknown or malformed ones.
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/HelpText.h"
#include "engine/input/InputScript.h"

namespace app {
namespace {

// Runs argument lists through the flag parser in this process and checks the options they fill,
// the defaults and the wording of refusals. ParseArguments builds a fresh command line and fresh
// options for each list, so no case sees another's values. Refusals come in two stages: Parse
// rejects a flag it cannot read, and Check, called on options that did parse, rejects flags that
// conflict. The help test parses nothing and compares the text built from the registered flags.
struct Parsed {
    bool ok;
    std::string error;
    AppOptions options;
};

Parsed ParseArguments(const std::vector<std::string>& arguments) {
    Parsed parsed{false, {}, {}};
    CommandLine commandLine;
    // Must come before Parse, which is handed only the arguments and the error text: the values
    // reach parsed.options through the flags bound to it here.
    AppOptions::AddFlags(commandLine, parsed.options);
    parsed.ok = commandLine.Parse(arguments, parsed.error);
    return parsed;
}

TEST(CommandLineTest, AutomationFlagsFillTheOptions) {
    // Mixes both spellings, a value as the next argument (--seconds 2.5) and one joined by an
    // equals sign (--fps=30), and repeats --screenshot and --set, which add entries instead of
    // replacing the earlier one.
    Parsed parsed = ParseArguments({"--headless", "--scene", "EngineDemo", "--seconds", "2.5", "--fps=30", "--screenshot",
                                    "0.5=a.png", "--screenshot", "2=shots/b.png", "--script", "drive.txt", "--data-dir",
                                    "/tmp/velmora", "--size", "640x360", "--audio-out", "run.wav", "--set",
                                    "remoteConfig.source=a=b.json", "--set", "links.privacy="});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const AppOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "EngineDemo");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fps, 30);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].time, 0.5);
    EXPECT_EQ(o.screenshots[1].file, "shots/b.png");
    EXPECT_EQ(o.script, "drive.txt");
    EXPECT_EQ(o.dataDir, "/tmp/velmora");
    EXPECT_EQ(o.audioOut, "run.wav");
    using Setting = std::pair<std::string, std::string>;
    // The first equals sign ends the key and later ones belong to the value, so
    // remoteConfig.source=a=b.json gives a=b.json. A key with nothing after the sign is kept with
    // an empty value, and the order given is preserved.
    EXPECT_EQ(o.settings, (std::vector<Setting>{{"remoteConfig.source", "a=b.json"}, {"links.privacy", ""}}));
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_FLOAT_EQ(o.FixedFrameSeconds(), 1.0f / 30.0f);
    // An explicit --seconds decides the end, here 2.5, even though the last screenshot is already
    // taken at 2.
    EXPECT_EQ(o.EndTime(), 2.5);
}

TEST(CommandLineTest, RunLengthAndFrameTimeDefaults) {
    Parsed window = ParseArguments({});
    ASSERT_TRUE(window.ok);
    EXPECT_EQ(window.options.FixedFrameSeconds(), 0.0f);  // wall clock
    EXPECT_FALSE(window.options.EndTime());               // until the window closes
    EXPECT_EQ(window.options.width, 1280);
    EXPECT_EQ(window.options.height, 720);

    Parsed headless = ParseArguments({"--headless", "--screenshot", "3=x.png", "--screenshot", "1=y.png"});
    ASSERT_TRUE(headless.ok);
    EXPECT_FLOAT_EQ(headless.options.FixedFrameSeconds(), 1.0f / 60.0f);
    // The times are given as 3 then 1, so this passes only if the latest time is used and not the
    // last one listed.
    EXPECT_EQ(headless.options.EndTime(), 3.0);  // ends after its last screenshot
}

TEST(CommandLineTest, UnknownAndMalformedFlagsAreRefusedWithTheirName) {
    const struct {
        std::vector<std::string> arguments;
        // Searched for as a part of the error, so a row may give just the flag's name where the
        // exact wording is not pinned.
        const char* message;
    } cases[] = {
        {{"--fullscreen-please"}, "unknown flag '--fullscreen-please'"},
        {{"scene"}, "unexpected argument 'scene'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--seconds", "soon"}, "--seconds: 'soon' is not a number"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--fps", "0"}, "--fps: '0' is not a frame rate"},
        {{"--fps", "60fps"}, "--fps"},
        {{"--screenshot", "shot.png"}, "--screenshot: expected TIME=FILE"},
        {{"--screenshot", "1="}, "--screenshot: expected TIME=FILE"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--size", "1280"}, "--size: expected WIDTHxHEIGHT"},
        {{"--audio-out", "run.mp3"}, "--audio-out: writes WAV files: expected FILE.wav"},
        {{"--audio-out", ".wav"}, "--audio-out: writes WAV files"},
        {{"--set", "links.privacy"}, "--set: expected KEY=VALUE"},
        {{"--set", "=value"}, "--set: expected KEY=VALUE"},
    };
    for (const auto& entry : cases) {
        Parsed parsed = ParseArguments(entry.arguments);
        EXPECT_FALSE(parsed.ok) << entry.arguments[0];
        EXPECT_NE(parsed.error.find(entry.message), std::string::npos) << parsed.error;
    }
}

TEST(CommandLineTest, FlagsThatContradictEachOtherAreRefusedByName) {
    const struct {
        std::vector<std::string> arguments;
        const char* refusal;  // null: accepted
    } cases[] = {
        {{"--headless", "--seconds", "1", "--screenshot", "1.5=late.png"}, "--screenshot at 1.5 s comes after the run ends (--seconds 1)"},
        {{"--headless", "--seconds", "1", "--screenshot", "1=last.png"}, nullptr},  // the run's last frame
        {{"--headless", "--screenshot", "30=any.png"}, nullptr},                  // the run lasts until it
        {{"--audio-out", "run.wav"}, "--audio-out records headless runs only"},
        {{"--headless", "--audio-out", "run.wav"}, nullptr},
    };
    for (const auto& entry : cases) {
        Parsed parsed = ParseArguments(entry.arguments);
        // These rows are well formed one flag at a time, so parsing must succeed; the conflict
        // shows only when Check compares the options. With --seconds 1, a screenshot at 1.5 is
        // refused and one at exactly 1 is accepted.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        const engine::Status checked = parsed.options.Check();
        if (!entry.refusal) {
            EXPECT_TRUE(checked) << entry.arguments.back() << ": " << checked.Failure().message;
            continue;
        }
        // Stops the test here if the options were accepted, so the failure message is read only
        // from a refusal.
        ASSERT_FALSE(checked) << entry.arguments.back();
        EXPECT_NE(checked.Failure().message.find(entry.refusal), std::string::npos) << checked.Failure().message;
    }
}

TEST(CommandLineTest, HelpListsEveryFlagTheScenesAndTheScriptFormat) {
    CommandLine commandLine;
    AppOptions options;
    AppOptions::AddFlags(commandLine, options);
    const std::string help = HelpText("velmora", commandLine, {"First", "Second Scene"});
    for (const char* flag : {"--headless", "--scene NAME", "--seconds S", "--fps N", "--screenshot T=FILE", "--script FILE",
                             "--data-dir DIR", "--audio-out FILE.wav", "--set KEY=VALUE", "--size WxH", "--help"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
    // The names come from the list passed to HelpText above, so the test does not depend on the
    // real scenes. The newline in the expected text pins the end of the list.
    EXPECT_NE(help.find("scenes for --scene: First, Second Scene\n"), std::string::npos) << help;
    EXPECT_NE(help.find(engine::InputScript::kFormat), std::string::npos) << help;
}

}  // namespace
}  // namespace app
