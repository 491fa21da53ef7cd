// The driving lot run as the executable runs it, headless, with a scripted drive through the on-screen
// controls and the keyboard: hold the gas 3 s, steer, brake to a stop, hold the brake to reverse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/geometric.hpp>

#include "app/Application.h"
#include "dev/DriveTestController.h"
#include "dev/DriveTestScene.h"
#include "game/garage/GarageScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/Valtro_CarControllerV3.h"

namespace dev {
namespace {

using game::Valtro_CarControllerV3;

// Runs the driving lot in-process and judges it by its live state and its rendered pictures. Each
// test hands Start a script of timed input lines, then steps frames to moments chosen around those
// times and checks the car, the active scene or a captured image. Start has to come first, since
// the other helpers reach through the application it creates. The folder name carries the process
// id, so test processes running side by side don't share files.
class DriveTestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("velmora_drivetest_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    // Starts the lot headless with this input script.
    void Start(const std::string& script) {
        // The unnamed stream is destroyed at the end of this statement, so the script is written
        // out and closed before the application starts.
        std::ofstream(folder / "drive.txt") << script;
        app::AppOptions options;
        options.headless = true;
        options.scene = DriveTestScene::kName;
        options.dataDir = folder / "user";
        options.script = folder / "drive.txt";
        application = std::make_unique<app::Application>(
            options, [](engine::SceneManager& scenes) {
                DriveTestScene::Register(scenes);
                // The back key and the home button lead to this scene, so it is registered next to
                // the lot.
                game::GarageScene::Register(scenes);
            });
        std::string error;
        ASSERT_TRUE(application->Start(error)) << error;
    }
    void TearDown() override {
        // The application goes first because its script and user data lie in the folder deleted
        // next.
        application.reset();
        std::filesystem::remove_all(folder);
    }
    // Runs frames until the run's clock reaches `time` seconds.
    void RunUntil(double time) {
        while (application->GetEngine().GetTime().unscaledTime < time - 1e-6) ASSERT_TRUE(application->Tick());
    }
    // Looked up afresh on each call, so no reference outlives a scene change. The active scene
    // must hold a DriveTestController, as the result is dereferenced unchecked.
    Valtro_CarControllerV3& Car() {
        auto* controller = application->GetEngine().GetSceneManager().GetActiveScene()->FindObjectOfType<DriveTestController>();
        return *controller->GetCar()->GetComponent<Valtro_CarControllerV3>();
    }
    float ForwardVelocity() {
        Valtro_CarControllerV3& car = Car();
        // World velocity turned into the car's own axes, where z points ahead: the sign tells
        // forwards from reverse whichever way the car faces.
        return car.GetTransform().InverseTransformDirection(car.rigid->GetVelocity()).z;
    }

    engine::Scene& Scene() { return *application->GetEngine().GetSceneManager().GetActiveScene(); }

    // A widget's rectangle in picture pixels, from the top left, as it is laid out now.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelRect RectOf(const char* path, const engine::Image& frame) {
        engine::GameObject* widget = Scene().Find(path);
        EXPECT_NE(widget, nullptr) << path;
        // A missing widget gives an empty rectangle, for which the pixel count and the limit are
        // both 0. The strict comparisons in the tests then fail whichever way they point.
        if (!widget) return {};
        const auto corners = widget->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const int left = static_cast<int>(corners[0].x), right = static_cast<int>(corners[2].x);
        const int top = static_cast<int>(corners[1].y), bottom = static_cast<int>(corners[0].y);
        // Widget corners count y upwards and image rows count downwards. In a frame 720 high, a
        // widget from y 40 to y 100 starts at row 720 - 1 - 100 = 619 and is 60 rows high.
        return {left, frame.height - 1 - top, right - left, top - bottom};
    }
    // How many pixels of the rectangle differ (by more than 0.1 in a channel) between two frames.
    static int DifferingPixels(const engine::Image& a, const engine::Image& b, const PixelRect& r) {
        int count = 0;
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                const engine::Color p = a.At(x, y), q = b.At(x, y);
                // One channel is enough, and a pixel counts once: 0.50 against 0.58 is ignored,
                // 0.50 against 0.65 counts.
                if (std::fabs(p.r - q.r) > 0.1f || std::fabs(p.g - q.g) > 0.1f || std::fabs(p.b - q.b) > 0.1f) ++count;
            }
        }
        return count;
    }
    // The colour the frame shows at a point of the car (a 3 x 3 patch).
    engine::Color SeenAt(const engine::Image& frame, const glm::vec3& world) {
        // This projects through the camera as it stands now, so the frame must have been captured
        // with no tick since.
        const glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world, frame.width, frame.height);
        return frame.Average(static_cast<int>(screen.x) - 1, frame.height - 1 - static_cast<int>(screen.y) - 1, 3, 3);
    }
    glm::vec3 BrakeLamp() { return Car().GetTransform().Find("Lights/BrakeLight/L")->GetPosition(); }

    std::filesystem::path folder;
    std::unique_ptr<app::Application> application;
};

TEST_F(DriveTestSceneTest, TheScriptedDriveGoesForwardTurnsStopsAndReverses) {
    Start("# the drive\n"
          "1.5 touch down 1 DrivingControls/Flip/Pedals/Gas\n"
          "4.5 touch up 1 DrivingControls/Flip/Pedals/Gas\n"
          "4.5 key down Right\n"
          "6.0 key up Right\n"
          "6.0 touch down 2 DrivingControls/Flip/Pedals/Brake\n"
          "11.0 touch up 2 DrivingControls/Flip/Pedals/Brake\n");
    // Just before the first touch at 1.5 s, so the position and heading taken here are those of
    // the undriven car.
    RunUntil(1.4);
    const glm::vec3 start = Car().GetTransform().GetPosition();
    const glm::vec3 heading = Car().GetTransform().Forward();
    EXPECT_TRUE(Car().engineRunning);

    // The car is on screen where the camera looks: its roof shows the first car's red paint.
    const engine::Image frame = application->Capture();
    const glm::vec3 body = Car().GetTransform().TransformPoint({0.0f, 1.44f, -0.7f});
    const glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(body, frame.width, frame.height);
    // Stepping back 3 pixels centres the 7 x 7 patch on the projected point.
    const engine::Color seen = frame.Average(static_cast<int>(screen.x) - 3, frame.height - 1 - static_cast<int>(screen.y) - 3, 7, 7);
    EXPECT_GT(seen.r, 0.4f);
    EXPECT_LT(seen.g, 0.25f);

    RunUntil(4.5);
    // The dot product keeps only the distance gained along the starting heading; sideways drift
    // adds nothing.
    EXPECT_GT(glm::dot(Car().GetTransform().GetPosition() - start, heading), 4.0f) << "3 s of gas";
    EXPECT_GT(Car().speed, 10.0f);

    RunUntil(6.0);
    // For level unit vectors the cross product's y is the sine of the turn, positive from +z
    // toward +x. From (0, 0, 1) to (0.5, 0, 0.866) it is 0.5, a turn of 30 degrees.
    const float turned = glm::degrees(std::asin(glm::cross(heading, Car().GetTransform().Forward()).y));
    EXPECT_GT(turned, 10.0f) << "steered right";

    // Stays -1 until the first frame slower than 0.5, so a car that never stops fails the check
    // against 6.0. Frames are ticked here by hand because the speed has to be read after each one.
    double stopped = -1;
    while (application->GetEngine().GetTime().unscaledTime < 10.0) {
        ASSERT_TRUE(application->Tick());
        if (stopped < 0 && Car().speed < 0.5f) stopped = application->GetEngine().GetTime().unscaledTime;
    }
    EXPECT_GT(stopped, 6.0) << "the brake stops the car";
    EXPECT_LT(stopped, 8.0);
    // The brake is let go at 11.0, so it is still held here.
    RunUntil(10.9);
    EXPECT_EQ(Car().direction, -1) << "the brake held at a standstill engages reverse";
    EXPECT_LT(ForwardVelocity(), -0.5f) << "and drives backwards";
}

// What a new player sees: pedals that look pressed, brake lights, the wheel turning under the arrow keys, and
// a gear button showing the way the car really goes.
TEST_F(DriveTestSceneTest, WhatThePlayerSeesFollowsTheControlsAndTheCar) {
    // Each touch has its own number, so the brake and the handbrake can be held together from 3.5
    // to 4.0 s while the brake stays down until 8.0.
    Start("1.5 touch down 1 DrivingControls/Flip/Pedals/Gas\n"
          "3.5 touch up 1\n"
          "3.5 touch down 2 DrivingControls/Flip/Pedals/Brake\n"
          "3.5 touch down 3 DrivingControls/Flip/Pedals/Handbrake\n"
          "4.0 touch up 3\n"
          "6.6 key down Left\n"
          "7.6 key up Left\n"
          "8.0 touch up 2\n"
          "8.0 touch down 4 DrivingControls/Flip/Pedals/Gas\n");
    // Taken before any input: later pictures are compared with this one, inside the rectangles
    // measured here.
    RunUntil(1.3);
    const engine::Image resting = application->Capture();
    const PixelRect brake = RectOf("DrivingControls/Flip/Pedals/Brake", resting);
    const PixelRect handbrake = RectOf("DrivingControls/Flip/Pedals/Handbrake", resting);
    const PixelRect wheel = RectOf("DrivingControls/Flip/Steering", resting);
    // The white mark at the top of the wheel's rim, where it sits with the wheel centred.
    const PixelRect picture = RectOf("DrivingControls/Flip/Steering/SteeringWheel/Picture", resting);
    const auto markSeen = [&](const engine::Image& frame) {
        // Multiplying before dividing keeps the integer result: for a picture 200 high, 200 * 6 /
        // 100 is 12 rows down, while 6 / 100 alone would be 0.
        return frame.Average(picture.x + picture.width / 2 - 1, picture.y + picture.height * 6 / 100 - 1, 3, 3).r;
    };
    // Without this, the later check that the spot has gone dark could pass on a spot that never
    // held the mark.
    ASSERT_GT(markSeen(resting), 0.9f) << "the mark is where it rests";
    const PixelRect gear = RectOf("DrivingControls/Flip/Pedals/GearButton", resting);
    EXPECT_LT(SeenAt(resting, BrakeLamp()).r, 0.6f) << "the brake light is off at rest";

    // Between 3.5 and 4.0 s both pedals are down.
    RunUntil(3.8);
    const engine::Image braking = application->Capture();
    ASSERT_GT(ForwardVelocity(), 0.5f) << "still rolling forwards";
    EXPECT_GT(DifferingPixels(resting, braking, brake), brake.width * brake.height / 4) << "the held brake pedal";
    EXPECT_GT(DifferingPixels(resting, braking, handbrake), handbrake.width * handbrake.height / 4) << "the handbrake";
    const engine::Color lamp = SeenAt(braking, BrakeLamp());
    EXPECT_GT(lamp.r, 0.85f) << "the brake light is lit";
    EXPECT_LT(lamp.g, 0.3f);
    // The brake is held but the car still rolls forwards, so under a fiftieth of the button's
    // pixels may change.
    EXPECT_LT(DifferingPixels(resting, braking, gear), gear.width * gear.height / 50) << "still D";

    // Left goes down only at 6.6, so the wheel must still match the resting picture.
    RunUntil(6.5);
    const engine::Image reversing = application->Capture();
    ASSERT_EQ(Car().direction, -1) << "the brake held at a standstill reverses";
    EXPECT_GT(DifferingPixels(resting, reversing, gear), gear.width * gear.height / 50) << "the button shows R";
    EXPECT_LT(DifferingPixels(resting, reversing, wheel), wheel.width * wheel.height / 50) << "the wheel is centred";

    RunUntil(7.5);
    const engine::Image steering = application->Capture();
    EXPECT_LT(markSeen(steering), 0.5f) << "the arrow key turned the wheel on screen, mark and all";

    // The gas goes down at 8.0, which leaves 2.5 s to end the reversing and pull away forwards.
    RunUntil(10.5);
    const engine::Image forwards = application->Capture();
    ASSERT_EQ(Car().direction, 1) << "the gas pedal took the car out of reverse";
    ASSERT_GT(ForwardVelocity(), 0.5f);
    EXPECT_LT(DifferingPixels(resting, forwards, gear), gear.width * gear.height / 50) << "the button shows D again";
}

}  // namespace
TEST_F(DriveTestSceneTest, TheBackKeyLeadsBackToTheGarage) {
    Start("1 key down Escape\n1.05 key up Escape\n");
    // Before the key press at 1 s, to show that the run really began in the lot.
    RunUntil(0.9);
    EXPECT_EQ(Scene().GetName(), DriveTestScene::kName);
    RunUntil(1.2);
    EXPECT_EQ(Scene().GetName(), "GarageScene");
}

TEST_F(DriveTestSceneTest, TheHomeButtonLeadsBackToTheGarage) {
    // The release names only the touch number; the widget is given when the touch goes down.
    Start("1 touch down 0 HomeCanvas/HomeButton\n1.05 touch up 0\n");
    RunUntil(1.3);
    EXPECT_EQ(Scene().GetName(), "GarageScene");
}

}  // namespace dev
