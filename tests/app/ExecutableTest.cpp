// The velmora executable as tools run it: exit codes and messages, screenshots on disk, the window under Xvfb.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <stb/stb_image.h>

namespace {

struct RunResult {
    int exitCode;
    std::string output;  // stdout and stderr
};

RunResult Velmora(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " + VELMORA_EXECUTABLE + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    RunResult run{-1, {}};
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("velmora_exe_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(ExecutableTest, RefusalsExitNonZeroWithAClearMessage) {
    const struct {
        std::string arguments;
        std::string environment;
        const char* message;
    } cases[] = {
        {"--no-such-flag", "", "unknown flag '--no-such-flag'"},
        {"--headless --scene Nowhere", "", "unknown scene 'Nowhere'"},
        {"--seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY", "--headless"},  // no display: how to run headless
        {"--headless --script " + (folder / "absent.txt").string(), "", "absent.txt"},
    };
    for (const auto& entry : cases) {
        const RunResult run = Velmora(entry.arguments, entry.environment);
        EXPECT_NE(run.exitCode, 0) << entry.arguments;
        EXPECT_NE(run.output.find(entry.message), std::string::npos) << entry.arguments << ": " << run.output;
    }
}

TEST_F(ExecutableTest, MalformedScriptLinesAreNamed) {
    std::ofstream(folder / "bad.txt") << "# a comment\n0.5 key down Up\n1.0 touch sideways 1 2 3\n";
    const RunResult run = Velmora("--headless --script " + (folder / "bad.txt").string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("bad.txt:3"), std::string::npos) << run.output;
}

TEST_F(ExecutableTest, HeadlessRunWritesTimedScreenshotsAndStops) {
    const RunResult run = Velmora("--headless --scene EngineDemo --data-dir " + folder.string() +
                            " --screenshot 0.25=first.png --screenshot 0.5=" + (folder / "second.png").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"first.png", "second.png"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << run.output;
        std::ifstream file(folder / name, std::ios::binary);
        char signature[8] = {};
        file.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG");
        EXPECT_GT(std::filesystem::file_size(folder / name), 10000u);  // a real picture, not a blank one
    }
    const RunResult help = Velmora("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screenshot T=FILE"), std::string::npos);
}

TEST_F(ExecutableTest, TheWindowOpensUnderAVirtualDisplayAndShowsTheScene) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = Velmora("--scene EngineDemo --fps 30 --seconds 0.5 --data-dir " + folder.string() +
                                  " --screenshot 0.3=window.png",
                                  // SDL 2.26's X11 video keeps D-Bus and driver allocations past SDL_Quit (a bare
                                  // SDL_Init and SDL_Quit leaks under LeakSanitizer), so leaks are not checked here.
                                  "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load((folder / "window.png").string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.output;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // The sky above and the lot below: the window shows the scene, not a cleared or black frame.
    const unsigned char* sky = pixels + (static_cast<size_t>(100) * 1280 + 640) * 3;
    const unsigned char* ground = pixels + (static_cast<size_t>(600) * 1280 + 640) * 3;
    EXPECT_GT(sky[2], sky[0]);  // blue-ish
    int difference = 0;
    for (int channel = 0; channel < 3; ++channel) difference += std::abs(static_cast<int>(sky[channel]) - static_cast<int>(ground[channel]));
    EXPECT_GT(difference, 30);
    stbi_image_free(pixels);
}

}  // namespace
