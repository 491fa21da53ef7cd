// A headless GarageScene as the game opens it: the real scene file, a private user data folder holding the
// test's profile, the level scene to play into, and an ad stand-in that records the rewarded ads asked for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/level/LevelAds.h"
#include "tests/support/TempDirectory.h"

namespace engine {
class GameObject;
}

namespace game {

class CarModify;
class GarageController;
struct PlayerModel;

namespace test {

// Records the rewarded ads asked for; the test decides how each ends (Finish).
class FakeRewards : public engine::Component, public LevelAds {
public:
    std::vector<std::string> rewards;
    void ShowInter(const std::string&, std::function<void()> onSuccess) override {
        if (onSuccess) onSuccess();
    }
    void ShowReward(const std::string& place) override { rewards.push_back(place); }
    void DisplayBanner(bool) override {}
    void ShowAdmodBanner() override {}
    void HideAdmodBanner() override {}
    // The rewarded ad closes: watched to the end (true) or not; the ad controller announces it to every screen.
    static void Finish(bool earned);
};

class GarageWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores `profile` and opens GarageScene on it, to the end of its first frame.
    void OpenGarage(const PlayerModel& profile);
    // A new profile (car 1, wheel 1, no paints) with these changes stored first.
    void OpenGarage();
    // The ad stand-in, provided from now on.
    FakeRewards& WithAds();

    void Run(double seconds);
    [[nodiscard]] GarageController& Garage() const;
    [[nodiscard]] CarModify& Panel() const;
    [[nodiscard]] PlayerModel& Profile() const;
    [[nodiscard]] std::shared_ptr<PlayerModel> Stored() const;
    [[nodiscard]] std::string ActiveScene() const;
    [[nodiscard]] engine::GameObject& Object(const std::string& path) const;
    [[nodiscard]] bool Shown(const std::string& path) const;
    [[nodiscard]] std::string TextAt(const std::string& path) const;
    // A click on a button that can be pressed now (the test fails otherwise).
    void Click(const std::string& path);
    // The one action button of the main panel on show ("btnPlay", "btnBuyCar", ...); "" or several joined by ",".
    [[nodiscard]] std::string ActionButtons() const;
    // The texture file of the showroom car's body material, "Paint3".
    [[nodiscard]] std::string BodyPaint(int carId) const;
    // Finger and key events for the next frame's input step (screen pixels, origin bottom left).
    void Finger(Uint32 type, int finger, glm::vec2 at);
    void PressKey(SDL_Keycode key);

    static constexpr const char* kMenu = "GarageCanvas/MainMenu";
    static constexpr const char* kBar = "GarageCanvas/MainMenu/BottomBar/";

    mutable engine::Engine engine;
    std::unique_ptr<testsupport::TempDirectory> temp;
    std::vector<SDL_Event> pending;
};

}  // namespace test
}  // namespace game
