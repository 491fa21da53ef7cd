// Replays and ghosts rest on this: the test-drive lot driven by one input script at one fixed frame time gives
// bit-identical body poses at every physics step, in a second run of the same process and after a scene reload.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "dev/DriveTestScene.h"

namespace game {
namespace {

constexpr const char* kScene = "DriveTest";
// The headless frame rate against 0.02 s steps: five frames in six take a step. A drive of 601 frames leaves the
// engine part way into a step when the reload is asked for, which the new scene must not inherit.
constexpr int kFps = 60;
constexpr double kFrameSeconds = 1.0 / kFps;
constexpr int kDriveFrames = 601;

// The drive, by frame of the scene's run: gas up the lot, a swerve to the right into a crate, the brake held
// through the stop into reverse, all let go before the end.
struct TimedAction {
    int frame;
    const char* action;
};
constexpr TimedAction kDrive[] = {
    {20, "touch down 1 DrivingControls/Flip/Pedals/Gas"},
    {150, "key down Right"},
    {166, "key up Right"},
    {440, "touch up 1 DrivingControls/Flip/Pedals/Gas"},
    {440, "touch down 2 DrivingControls/Flip/Pedals/Brake"},
    {560, "touch up 2 DrivingControls/Flip/Pedals/Brake"},
};

// Every body's pose, as the bits of its floats.
using PoseBits = std::vector<std::uint32_t>;

void AppendBits(PoseBits& bits, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, &values[i], sizeof word);
        bits.push_back(word);
    }
}

class DeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("velmora_determinism_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The drive's script played `repeats` times, each starting `kDriveFrames` after the last. Times fall half
    // way through a frame so each action lands on its frame whatever the clock's rounding.
    std::filesystem::path WriteScript(const std::string& name, int repeats) {
        std::ostringstream text;
        text.precision(9);
        for (int run = 0; run < repeats; ++run) {
            for (const TimedAction& step : kDrive) {
                text << (run * kDriveFrames + step.frame - 0.5) * kFrameSeconds << ' ' << step.action << '\n';
            }
        }
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << text.str();
        return file;
    }

    std::unique_ptr<app::Application> Start(const std::filesystem::path& script, const std::string& user) {
        app::AppOptions options;
        options.headless = true;
        options.fps = kFps;
        options.scene = kScene;
        options.dataDir = folder / user;
        options.script = script;
        auto application = std::make_unique<app::Application>(
            options, [](engine::SceneManager& scenes) { dev::DriveTestScene::Register(scenes); });
        std::string error;
        EXPECT_TRUE(application->Start(error)) << error;
        return application;
    }

    // One drive of the active scene: every body's pose after each frame (so after every step, and a step taken
    // in another frame shows too), and whether the car's body met anything (the wheels' rays are no contacts,
    // so any touching pair is the car against the lot).
    std::vector<PoseBits> Drive(app::Application& application, bool& touched) {
        std::vector<PoseBits> record;
        touched = false;
        for (int frame = 0; frame < kDriveFrames; ++frame) {
            if (!application.Tick()) {
                ADD_FAILURE() << "the run stopped at frame " << frame;
                break;
            }
            engine::Scene& scene = *application.GetEngine().GetSceneManager().GetActiveScene();
            PoseBits bits;
            for (engine::Rigidbody* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
                const glm::vec3 position = body->GetTransform().GetPosition();
                const glm::quat rotation = body->GetTransform().GetRotation();
                const float values[7] = {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z};
                AppendBits(bits, values, 7);
            }
            record.push_back(std::move(bits));
            if (engine::PhysicsWorld::Of(scene).GetTouchingPairCount() > 0) touched = true;
        }
        return record;
    }

    static void ExpectSame(const std::vector<PoseBits>& expected, const std::vector<PoseBits>& actual, const char* what) {
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t frame = 0; frame < expected.size(); ++frame) {
            ASSERT_FALSE(expected[frame].empty()) << "no body to compare at frame " << frame;
            ASSERT_EQ(expected[frame], actual[frame]) << what << ": first difference at frame " << frame;
        }
    }

    std::filesystem::path folder;
};

TEST_F(DeterminismTest, OneScriptGivesTheSamePosesEveryStepInASecondRunAndAfterAReload) {
    std::vector<PoseBits> first;
    std::vector<PoseBits> reloaded;
    bool touched = false;
    {
        auto application = Start(WriteScript("twice.txt", 2), "first");
        ASSERT_TRUE(application);
        first = Drive(*application, touched);
        EXPECT_TRUE(touched) << "the drive is meant to meet the crate, so contacts are part of what must repeat";
        EXPECT_NE(first.front(), first.back()) << "the car moved";
        (void)application->GetEngine().GetSceneManager().ReloadActiveScene();
        reloaded = Drive(*application, touched);
    }
    std::vector<PoseBits> second;
    {
        auto application = Start(WriteScript("once.txt", 1), "second");
        ASSERT_TRUE(application);
        second = Drive(*application, touched);
    }
    ExpectSame(first, second, "a second run");
    ExpectSame(first, reloaded, "after a reload");
}

}  // namespace
}  // namespace game
