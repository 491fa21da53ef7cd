// A headless MainScene to play test levels in: the real scene file, a private user data folder and profile, a
// flat test lot as "Data/Levels/Lv N", a stand-in garage scene, and an ad controller stand-in that records what
// the level asks for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/level/LevelAds.h"
#include "tests/support/TempDirectory.h"

namespace game {

class LevelController;
struct PlayerModel;

namespace test {

// Records the requests; an interstitial's continuation waits for CloseInter() when `holdInter` is set.
class FakeAds : public engine::Component, public LevelAds {
public:
    std::vector<std::string> inters, rewards;
    int bannerShows = 0, bannerHides = 0;
    bool holdInter = false;
    std::function<void()> pending;

    void ShowInter(const std::string& place, std::function<void()> onSuccess) override;
    void ShowReward(const std::string& place) override { rewards.push_back(place); }
    void DisplayBanner(bool) override {}
    void ShowAdmodBanner() override { ++bannerShows; }
    void HideAdmodBanner() override { ++bannerHides; }
    void CloseInter();
};

class LevelWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores `profile` (levels merged with the catalogue), then opens MainScene and runs its first frame.
    void OpenLevel(PlayerModel& profile);
    // A stored new profile on `level`, with `completed` finished levels; then OpenLevel.
    PlayerModel& OpenLevel(int level, int completed = 0);
    // The ad controller stand-in, provided from now on (it lives on a persistent object).
    FakeAds& WithAds();
    // Frames of 1/60 s.
    void Run(double seconds);
    // Runs until the scene changed (at most `seconds`); true when it did.
    bool RunUntilSceneChange(double seconds = 1.0);

    [[nodiscard]] LevelController& Level() const;
    [[nodiscard]] PlayerModel& Profile() const;
    [[nodiscard]] std::string ActiveScene();
    [[nodiscard]] bool Shown(const std::string& path);
    [[nodiscard]] std::string TextAt(const std::string& path);
    void Click(const std::string& path);
    // A key press and release, delivered over the next two frames.
    void PressKey(SDL_Keycode key);

    engine::Engine engine;
    std::unique_ptr<testsupport::TempDirectory> temp;
    std::shared_ptr<PlayerModel> stored;
    std::filesystem::path previousGenerated;
    std::vector<SDL_Event> pending;
};

}  // namespace test
}  // namespace game
