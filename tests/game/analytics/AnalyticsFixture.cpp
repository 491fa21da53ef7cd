// The analytics tests' fixture.
#include "tests/game/analytics/AnalyticsFixture.h"

#include <chrono>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/UserData.h"
#include "game/core/GameController.h"

namespace game::test {

// Gives each analytics test its own storage directory, engine and event recorder, and offers
// helpers to add a game controller and to check a recorded event. The user data directory is
// switched before the default store is reset and the engine is made, so saved values of an earlier
// test are not picked up. TearDown undoes this in reverse, dropping the store before its directory
// is removed.
void AnalyticsFixture::SetUp() {
    temp = std::make_unique<testsupport::TempDirectory>("velmora-analytics");
    ASSERT_FALSE(temp->Path().empty());
    engine::UserData::SetDirectory(temp->Path());
    engine::KeyValueStore::ResetDefault();
    engine = std::make_unique<engine::Engine>();
    installed = std::make_unique<testsupport::InstalledRecorder>();
    // The first dereference opens the smart pointer and the second asks the installed object for
    // its recorder; this pointer does not own it.
    recorder = &**installed;
}

void AnalyticsFixture::TearDown() {
    // Cleared first, because the next line destroys what it points to.
    recorder = nullptr;
    installed.reset();
    engine.reset();
    engine::KeyValueStore::ResetDefault();
    temp.reset();
}

GameController& AnalyticsFixture::AddGameController(int logLevelDetail) {
    engine::GameObject* object = engine->GetSceneManager().GetPersistentScene().CreateGameObject("GameController");
    GameController* bootstrap = object->AddComponent<GameController>();
    bootstrap->_player = std::make_shared<PlayerModel>();
    bootstrap->_player->remoteConfig->LogLevelDetail = logLevelDetail;
    // The scene owns the component, so the reference is good only until the engine is reset.
    return *bootstrap;
}

// Checks the caller's parameters in their exact order, then the three that follow them in each
// event. With four expected, the event must hold seven, with the device at index 4, the time at 5
// and the network at 6.
void ExpectEvent(const sdk::AnalyticsEvent& event, const std::string& name, const TextParameters& expected) {
    SCOPED_TRACE("event " + event.name);
    EXPECT_EQ(event.origin, sdk::EventOrigin::Analytics);
    EXPECT_EQ(event.name, name);
    // Stops here on a wrong size, since the indexing below would run past the end.
    ASSERT_EQ(event.parameters.size(), expected.size() + 3);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(event.parameters[i].name, expected[i].first) << "parameter " << i;
        // Gives null for another type, so a number sent as a number fails instead of being
        // converted.
        const auto* text = std::get_if<std::string>(&event.parameters[i].value);
        ASSERT_NE(text, nullptr) << expected[i].first << " is not a text parameter";
        EXPECT_EQ(*text, expected[i].second) << expected[i].first;
    }
    const sdk::AnalyticsParameter& device = event.parameters[expected.size()];
    const sdk::AnalyticsParameter& stamp = event.parameters[expected.size() + 1];
    const sdk::AnalyticsParameter& network = event.parameters[expected.size() + 2];
    EXPECT_EQ(device.name, "deviceUniqueIdentifier");
    EXPECT_EQ(device.value, sdk::AnalyticsParameter::Value(engine::Device::DeviceIdentifier()));
    EXPECT_EQ(stamp.name, "timeStamp");
    const auto* ticks = std::get_if<std::int64_t>(&stamp.value);
    ASSERT_NE(ticks, nullptr) << "timeStamp is not a 64-bit integer";
    // 100 ns ticks since 1970: within a minute of the clock in that unit (milliseconds or .NET's year-1 ticks
    // would be orders of magnitude away).
    const std::int64_t nowTicks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() / 100;
    EXPECT_LE(*ticks, nowTicks);
    // 600,000,000 ticks of 100 ns are 60 seconds. The upper bound has no slack, because the event
    // was stamped before this clock was read.
    EXPECT_GT(*ticks, nowTicks - 600'000'000);
    EXPECT_EQ(network.name, "network");
    const auto* reachability = std::get_if<std::string>(&network.value);
    ASSERT_NE(reachability, nullptr);
    // The value depends on the machine running the test, so any of the three names will do.
    EXPECT_TRUE(*reachability == "NotReachable" || *reachability == "ReachableViaCarrierDataNetwork" ||
                *reachability == "ReachableViaLocalAreaNetwork")
        << *reachability;
}

}  // namespace game::test
