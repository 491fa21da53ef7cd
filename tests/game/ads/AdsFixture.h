// Test helpers for the ad controller: a running engine with a screen of known size, a private user data folder,
// the analytics events recorded, the simulated networks made from settings each test scripts, a bootstrap
// holding a profile whose remote values the test sets, and a device clock that moves with the frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ads/AdsController.h"
#include "sdk/ads/AdSimulationSettings.h"
#include "sdk/ads/SimulatedIronSource.h"
#include "sdk/ads/TestAdScreen.h"
#include "tests/sdk/support/RecordingSink.h"
#include "tests/support/TempDirectory.h"

namespace game {
class GameController;
struct RemoteConfig;
}  // namespace game

namespace game::test {

// Quarter-second frames: exact in binary, so latencies and delays are met on a known frame.
constexpr float kFrame = 0.25f;

// An event's own text parameters, in order.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A bootstrap with a profile (level 7, mode 2) whose remote values the test sets through Remote(); its
    // start-up routine is kept from running so that the profile stays the test's.
    GameController& AddGameController();
    // The same with no pacing: every opportunity passes the check.
    GameController& AddUnpacedGameController();
    [[nodiscard]] RemoteConfig& Remote();
    // The networks made from `settings`, then the controller, with its analytics front unless `withLog` is
    // false, after its first frame.
    AdsController& StartAds(bool withLog = true);
    // The same over networks of the test's own.
    AdsController& StartAdsWith(std::shared_ptr<sdk::ads::AdMob> admob, std::shared_ptr<sdk::ads::IronSource> network,
                                bool withLog = true);
    // The networks started as the game starts them, and their first ads loaded (IronSource's interstitial,
    // rewarded video and banner; AdMob's formats as the remote switches say); the recorder cleared.
    void StartNetworks();

    // Frames of kFrame; the device clock moves with them.
    void Run(double seconds);
    // The test ad on screen closed as the player does once it can be; then a frame for its callbacks.
    void CloseTestAd();
    // The rewarded test ad watched to its end, then closed.
    void WatchTestAd();
    [[nodiscard]] sdk::ads::TestAdScreen& Screen() { return *sdk::ads::TestAdScreen::Get(); }
    [[nodiscard]] sdk::ads::SimulatedIronSource& IronSource() { return *ironSource; }

    // Names of the analytics events sent since the recorder was last cleared.
    [[nodiscard]] std::vector<std::string> Events() const;
    // The own text parameters of the last event of that name (fails the test when there is none).
    [[nodiscard]] TextParameters LastParameters(const std::string& name) const;
    [[nodiscard]] int Count(const std::string& name) const;

    std::unique_ptr<testsupport::TempDirectory> temp;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<testsupport::InstalledRecorder> installed;
    testsupport::RecordingSink* recorder = nullptr;
    sdk::ads::AdSimulationSettings settings;
    std::shared_ptr<sdk::ads::SimulatedIronSource> ironSource;
    // Every AdMob ad unit the controller asked for, in order.
    std::shared_ptr<std::vector<std::string>> adUnits = std::make_shared<std::vector<std::string>>();
    AdsController* ads = nullptr;
    GameController* bootstrap = nullptr;
    // The device's UTC clock as the controller reads it.
    AdsClock::TimePoint now = AdsClock::TimePoint(std::chrono::hours(24 * 365 * 56));
};

// Seconds as the clock's duration.
[[nodiscard]] inline auto Seconds(double seconds) {
    return std::chrono::duration_cast<AdsClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace game::test
