// The driving lot run as the executable runs it, headless, with a scripted drive through the on-screen
// controls and the keyboard: hold the gas 3 s, steer, brake to a stop, hold the brake to reverse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "app/Application.h"
#include "dev/DriveTestController.h"
#include "dev/DriveTestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/vehicle/Valtro_CarControllerV3.h"

namespace dev {
namespace {

using game::Valtro_CarControllerV3;

class DriveTestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("velmora_drivetest_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "drive.txt") << "# the drive\n"
                                               "1.5 touch down 1 DrivingControls/Flip/Pedals/Gas\n"
                                               "4.5 touch up 1 DrivingControls/Flip/Pedals/Gas\n"
                                               "4.5 key down Right\n"
                                               "6.0 key up Right\n"
                                               "6.0 touch down 2 DrivingControls/Flip/Pedals/Brake\n"
                                               "11.0 touch up 2 DrivingControls/Flip/Pedals/Brake\n";
        app::AppOptions options;
        options.headless = true;
        options.scene = DriveTestScene::kName;
        options.dataDir = folder / "user";
        options.script = folder / "drive.txt";
        application = std::make_unique<app::Application>(
            options, [](engine::SceneManager& scenes) { DriveTestScene::Register(scenes); });
        std::string error;
        ASSERT_TRUE(application->Start(error)) << error;
    }
    void TearDown() override {
        application.reset();
        std::filesystem::remove_all(folder);
    }
    // Runs frames until the run's clock reaches `time` seconds.
    void RunUntil(double time) {
        while (application->GetEngine().GetTime().unscaledTime < time - 1e-6) ASSERT_TRUE(application->Tick());
    }
    Valtro_CarControllerV3& Car() {
        auto* controller = application->GetEngine().GetSceneManager().GetActiveScene()->FindObjectOfType<DriveTestController>();
        return *controller->GetCar()->GetComponent<Valtro_CarControllerV3>();
    }
    float ForwardVelocity() {
        Valtro_CarControllerV3& car = Car();
        return car.GetTransform().InverseTransformDirection(car.rigid->GetVelocity()).z;
    }

    std::filesystem::path folder;
    std::unique_ptr<app::Application> application;
};

TEST_F(DriveTestSceneTest, TheScriptedDriveGoesForwardTurnsStopsAndReverses) {
    RunUntil(1.4);
    const glm::vec3 start = Car().GetTransform().GetPosition();
    const glm::vec3 heading = Car().GetTransform().Forward();
    EXPECT_TRUE(Car().engineRunning);

    // The car is on screen where the camera looks: its roof shows the first car's red paint.
    const engine::Image frame = application->Capture();
    const glm::vec3 body = Car().GetTransform().TransformPoint({0.0f, 1.44f, -0.7f});
    const glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(body, frame.width, frame.height);
    const engine::Color seen = frame.Average(static_cast<int>(screen.x) - 3, frame.height - 1 - static_cast<int>(screen.y) - 3, 7, 7);
    EXPECT_GT(seen.r, 0.4f);
    EXPECT_LT(seen.g, 0.25f);

    RunUntil(4.5);
    EXPECT_GT(glm::dot(Car().GetTransform().GetPosition() - start, heading), 4.0f) << "3 s of gas";
    EXPECT_GT(Car().speed, 10.0f);

    RunUntil(6.0);
    const float turned = glm::degrees(std::asin(glm::cross(heading, Car().GetTransform().Forward()).y));
    EXPECT_GT(turned, 10.0f) << "steered right";

    double stopped = -1;
    while (application->GetEngine().GetTime().unscaledTime < 10.0) {
        ASSERT_TRUE(application->Tick());
        if (stopped < 0 && Car().speed < 0.5f) stopped = application->GetEngine().GetTime().unscaledTime;
    }
    EXPECT_GT(stopped, 6.0) << "the brake stops the car";
    EXPECT_LT(stopped, 8.0);
    RunUntil(10.9);
    EXPECT_EQ(Car().direction, -1) << "the brake held at a standstill engages reverse";
    EXPECT_LT(ForwardVelocity(), -0.5f) << "and drives backwards";
}

}  // namespace
}  // namespace dev
