// Test helpers for the analytics front: a private user data folder and store, a bootstrap holding a profile,
// and a recorder in place of the event log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/analytics/AnalyticsEvent.h"
#include "tests/sdk/support/RecordingSink.h"
#include "tests/support/TempDirectory.h"

namespace game {
class GameController;
}

namespace game::test {

// Own parameters of an event as (name, text) pairs, in order.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A bootstrap whose profile's record has this LogLevelDetail.
    GameController& AddGameController(int logLevelDetail = 0);

    std::unique_ptr<testsupport::TempDirectory> temp;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<testsupport::InstalledRecorder> installed;
    // What the SDK stand-ins were handed.
    testsupport::RecordingSink* recorder = nullptr;
};

// The event's own parameters are exactly `expected` (all text) and the three common ones follow.
void ExpectEvent(const sdk::AnalyticsEvent& event, const std::string& name, const TextParameters& expected);

}  // namespace game::test
