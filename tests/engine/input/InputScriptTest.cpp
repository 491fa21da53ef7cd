// Input scripts: the grammar, clear errors for malformed lines, and playback at the right frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"

namespace engine {
namespace {

using Kind = ScriptAction::Kind;
using namespace std::string_view_literals;

// Covers scripted input from text to what the game sees. The first tests feed text to the parser
// and check the sorted actions or the error lines, which start with file and line number. The
// playback tests run a parsed script inside an Engine: its input hook injects the actions that are
// due, updates Input and records what a game would read in that frame. Input and the screen size
// are shared static state, so the playback fixture sets both before a test and resets Input after
// it.
TEST(InputScriptTest, ParsesEveryActionFormAndKeepsTimeOrder) {
    // The times are out of order on purpose. The comment and the blank line yield no action but
    // still count as lines, so eleven lines give nine actions.
    const char* text =
        "# warm-up\n"
        "\n"
        "0.5 key down Up\n"
        "0.25 touch down 1 100 200   # a finger at window pixels\n"
        "1.0 touch up 1 IngameCanvas/Controls/Gas\n"
        "0.75 key down Left Shift\n"
        "0.5 touch move 1 Level Panel/Lv 12\n"
        "2 key up Up\n"
        "2 key up Left Shift\n"
        "3\ttouch down 0 1e2 -5\n"
        "3.5 touch up 0\n";
    std::vector<std::string> errors;
    const std::optional<InputScript> script = InputScript::Parse(text, "run.txt", errors);
    // Errors may be empty even when parsing fails, so the message checks before it reads the first
    // one.
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
    const std::vector<ScriptAction>& a = script->GetActions();
    ASSERT_EQ(a.size(), 9u);
    // Sorted by time; equal times keep their order in the file (key down Up, then the move).
    EXPECT_EQ(a[0].kind, Kind::TouchDown);
    EXPECT_TRUE(a[0].hasPosition);
    EXPECT_EQ(a[0].windowPosition, glm::vec2(100, 200));
    // The line is the one in the file, kept through the sort, so that an error during playback can
    // still point at it.
    EXPECT_EQ(a[0].line, 4);
    EXPECT_EQ(a[1].kind, Kind::KeyDown);
    EXPECT_EQ(a[1].key, SDLK_UP);
    EXPECT_EQ(a[2].kind, Kind::TouchMove);
    EXPECT_EQ(a[2].widgetPath, "Level Panel/Lv 12");  // object names may hold spaces
    EXPECT_EQ(a[3].key, SDLK_LSHIFT);
    EXPECT_EQ(a[4].kind, Kind::TouchUp);
    EXPECT_EQ(a[4].widgetPath, "IngameCanvas/Controls/Gas");
    // A touch has either a position or a widget path; this flag tells which one to use.
    EXPECT_FALSE(a[4].hasPosition);
    // The fields were parted by a tab and written as 1e2 and -5: exponents and positions outside
    // the window are both accepted.
    EXPECT_EQ(a[7].windowPosition, glm::vec2(100, -5));
    EXPECT_EQ(a[8].kind, Kind::TouchUp);
    EXPECT_TRUE(a[8].widgetPath.empty());
    EXPECT_FALSE(a[8].hasPosition);
    // The duration is the time of the last action, not a sum.
    EXPECT_DOUBLE_EQ(script->GetDuration(), 3.5);
}

TEST(InputScriptTest, MalformedLinesNameTheFileLineAndReason) {
    struct Case {
        // A string_view carries its length, so the case with a NUL byte inside reaches the parser
        // whole; a plain C string would end there.
        std::string_view line;
        const char* reason;
    };
    // Columns count from 1 over the whole line, time included: in "1 key down Upp" the last p is
    // column 14, so the byte after it is 15.
    const Case cases[] = {
        {"soon key down Up", "'soon' is not a time in seconds"},
        {"-1 key down Up", "the time is negative"},
        {"nan key down Up", "is not a time"},
        {"1", "expected 'key' or 'touch' after the time"},
        {"1 key", "expected an action after 'key'"},
        {"1 mouse down 1 2 3", "expected 'key' or 'touch', got 'mouse'"},
        {"1 key press Up", "expected 'down' or 'up' after 'key'"},
        {"1 key down", "missing key name"},
        {"1 key down Upp", "unknown key 'Upp'"},
        {"1 touch tap 0 1 2", "expected 'down', 'move' or 'up' after 'touch'"},
        {"1 touch down", "missing touch id"},
        {"1 touch down -1 5 5", "is not a touch id"},
        {"1 touch down 1.5 5 5", "is not a touch id"},
        {"1 touch down 0", "touch down needs X Y or a widget path"},
        // A lone X is a missing Y, not a widget called "100" that only fails once the run reaches it.
        {"1 touch down 0 100", "touch down at X 100 needs a Y"},
        {"1 touch move 0 5 five", "expected X Y after the touch id, got '5 five'"},
        {"1 touch down 0 5 5 5", "expected X Y after the touch id, got '5 5 5'"},
        // A NUL byte is named, not echoed: printed, it would end the message before the reason.
        {"1 key down Upp\0x"sv, "column 15 holds the control byte 0x00 (scripts are plain text)"},
        {"1 key down\x01 Up", "column 11 holds the control byte 0x01"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const std::string text = "# header\n" + std::string(c.line) + "\n";
        EXPECT_FALSE(InputScript::Parse(text, "bad.txt", errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 only looks at the start, so this asks whether the message begins
        // with the prefix.
        EXPECT_EQ(errors[0].rfind("bad.txt:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\0'), std::string::npos) << c.line;
    }
}

TEST(InputScriptTest, EveryBadLineIsReportedAndDownsAndUpsMustPair) {
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("x key down Up\n1 touch down 0 1 2\ny key up Up\n", "s", errors));
    // The good line in the middle adds no error, and the parser does not stop at the first bad
    // one.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("s:1:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("s:3:", 0), 0u);

    errors.clear();
    const char* unpaired =
        "1 touch down 0 5 5\n"
        "2 touch down 0 6 6\n"   // still down
        "3 touch move 4 1 1\n"   // never went down
        "4 key up Space\n"       // never pressed
        "5 key down Space\n"
        "6 key down Space\n";
    EXPECT_FALSE(InputScript::Parse(unpaired, "p", errors));
    // Touch 0 and Space are both still down when the script ends, and that is not an error, so
    // four lines are all there is.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "p:2: touch 0 is already down (line 1)");
    EXPECT_EQ(errors[1], "p:3: touch 4 is not down");
    EXPECT_EQ(errors[2], "p:4: key Space is not down");
    EXPECT_EQ(errors[3], "p:6: key Space is already down (line 5)");

    // Emptied before each parse or load, so the count below belongs to that call alone.
    errors.clear();
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be read"), std::string::npos);

    // A folder opens as an empty stream on Linux; read as a script it would be an empty run.
    errors.clear();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    EXPECT_FALSE(InputScript::Load(folder, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], folder.string() + ": is a folder, not a script file");
}

TEST(InputScriptTest, WindowsLineEndsAndTabsAreText) {
    std::vector<std::string> errors;
    // A carriage return and a tab are control bytes too, but must pass as spacing; kept in the
    // name, the key would read "Up" plus a return and be unknown.
    const std::optional<InputScript> script = InputScript::Parse("0.5\tkey down Up\r\n1 key up Up\r\n", "crlf.txt", errors);
    ASSERT_TRUE(script) << errors.front();
    EXPECT_EQ(script->GetActions().size(), 2u);
}

class ScriptPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The height matters: script positions count down from the top of the window and Input's
        // count up from the bottom, so y turns into 600 - y.
        Device::SetScreen(800, 600, 96.0f);
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    // Runs frames of 1/60 s with the player in the input step, recording per frame what Input saw.
    struct Seen {
        std::int64_t frame;
        double time;
        int touches;
        TouchPhase phase;
        glm::vec2 position;
        bool keyDown;
    };
    // The first frame has number 1, so seen[i] holds frame i + 1; the tests below index by that
    // rule.
    std::vector<Seen> Run(InputScriptPlayer& player, int frames) {
        Engine engine;
        std::vector<Seen> seen;
        engine.SetInputHook([&] {
            // The order matters: the frame is begun, then the due actions go in, then Update works
            // them into the state that is sampled. Injected after Update, an action would be
            // missing from its own frame's sample.
            Input::BeginFrame();
            player.InjectDue(engine.GetTime().unscaledTime);
            Input::Update(engine.GetTime().unscaledDeltaTime);
            // Phase and position are placeholders until a touch exists, so read them only together
            // with the touch count.
            Seen s{engine.GetTime().frameCount, engine.GetTime().unscaledTime, Input::TouchCount(), TouchPhase::Stationary,
                   glm::vec2(0.0f), Input::GetKeyDown("Space")};
            if (Input::TouchCount() > 0) {
                // The 0 is a place in the list of current touches, not a finger id: the first test
                // presses finger 3 and still finds it here.
                s.phase = Input::GetTouch(0).phase;
                s.position = Input::GetTouch(0).position;
            }
            seen.push_back(s);
        });
        engine.RunFrames(frames);
        return seen;
    }
    static InputScript Parse(const char* text) {
        std::vector<std::string> errors;
        std::optional<InputScript> script = InputScript::Parse(text, "play.txt", errors);
        // ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
        // here and an empty script is played.
        EXPECT_TRUE(script) << (errors.empty() ? "" : errors.front());
        return script ? *script : InputScript();
    }
};

// An action goes to the first frame whose time is not before its own: 0.51 s times 60 is 30.6, so
// frame 31. The script uses only positions, which is why the player can do without a locator.
TEST_F(ScriptPlaybackTest, ActionsArriveInTheFirstFrameThatReachesTheirTime) {
    // Frame n runs at n/60 s: 0.5 s is frame 30 (despite float sums), 0.51 s is frame 31.
    InputScriptPlayer player(Parse("0.5 key down Space\n0.51 key up Space\n0.5 touch down 3 200 150\n1 touch up 3\n"),
                             nullptr);
    // 70 frames reach past the last action at frame 60, so the frame after the lift can be checked
    // as well.
    const std::vector<Seen> seen = Run(player, 70);
    EXPECT_FALSE(seen[28].keyDown);  // frame 29
    EXPECT_TRUE(seen[29].keyDown);   // frame 30
    EXPECT_EQ(seen[29].frame, 30);
    EXPECT_FALSE(seen[30].keyDown);
    EXPECT_EQ(seen[28].touches, 0);
    // The key and the touch share the time 0.5 s and must both arrive in this one frame.
    EXPECT_EQ(seen[29].touches, 1);
    EXPECT_EQ(seen[29].phase, TouchPhase::Began);
    // Window (200, 150) on a 600-pixel-high screen is screen (200, 450).
    EXPECT_NEAR(seen[29].position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(seen[29].position.y, 450.0f, 1e-3f);
    // The script sends nothing more for the finger here; a held touch goes from Began to
    // Stationary on its own.
    EXPECT_EQ(seen[30].phase, TouchPhase::Stationary);
    // The bare "up" lifts the finger where it was, at frame 60.
    EXPECT_EQ(seen[59].phase, TouchPhase::Ended);
    EXPECT_NEAR(seen[59].position.y, 450.0f, 1e-3f);
    // A lifted touch still counts in the frame that reports Ended and is gone in the next.
    EXPECT_EQ(seen[60].touches, 0);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.GetInjectedCount(), 4);
}

TEST_F(ScriptPlaybackTest, WidgetPathsResolveThroughTheLocatorAndUnknownOnesAreErrors) {
    std::vector<std::string> asked;
    // The locator answers in screen pixels from the bottom left, so its result must not be flipped
    // as script positions are: y 100 is still 100 when read from Input.
    InputScriptPlayer::WidgetLocator locator = [&](const std::string& path, std::string& why) -> std::optional<glm::vec2> {
        asked.push_back(path);
        if (path == "Canvas/Gas") return glm::vec2(700.0f, 100.0f);  // screen pixels, origin bottom left
        why = "not in the scene";
        return std::nullopt;
    };
    InputScriptPlayer player(Parse("0.1 touch down 0 Canvas/Gas\n0.2 touch down 1 Canvas/Nothing\n0.3 touch up 0 Canvas/Gas\n"),
                             locator);
    LogCapture log;
    const std::vector<Seen> seen = Run(player, 30);
    EXPECT_TRUE(log.Contains("no widget 'Canvas/Nothing'"));
    EXPECT_EQ(seen[5].touches, 1);  // frame 6 = 0.1 s
    EXPECT_NEAR(seen[5].position.x, 700.0f, 1e-3f);
    EXPECT_NEAR(seen[5].position.y, 100.0f, 1e-3f);
    // Frame 12 is 0.2 s, when the second line came due; the count stays 1 because only the first
    // finger is down.
    EXPECT_EQ(seen[11].touches, 1);  // the unknown widget made no touch
    // Frame 18 is 0.3 s: the failed line did not stop playback, and the later lift still arrives.
    EXPECT_EQ(seen[17].phase, TouchPhase::Ended);
    ASSERT_EQ(player.GetErrors().size(), 1u);
    // The text after the last colon is the reason the locator wrote, joined to the script's name
    // and line.
    EXPECT_EQ(player.GetErrors()[0], "play.txt:2: no widget 'Canvas/Nothing': not in the scene");
    // Paths are looked up when an action is played and not remembered, so the lift of Canvas/Gas
    // asks again: twice for that widget and once for the unknown one.
    EXPECT_EQ(asked.size(), 3u);
}

}  // namespace
}  // namespace engine
