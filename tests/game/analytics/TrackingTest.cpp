// The SDK start-up in order: the social SDK, IronSource with the settings resource's key, the dependency check,
// the ad controller's analytics front and the remote fetch, whose copy reaches the profile's record on the main
// thread while the main thread keeps reading it (run under ThreadSanitizer: the "threads" label).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/analytics/AdsStartLink.h"
#include "game/analytics/RemoteConfigFetch.h"
#include "game/analytics/Tracking.h"
#include "game/core/GameController.h"
#include "sdk/social/FacebookSdk.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/sdk/support/LocalHttpServer.h"

namespace game::test {
namespace {

using namespace std::chrono_literals;

// Records what the start-up asks of the ad controller.
class FakeAdsStart : public engine::Component, public AdsStartLink {
public:
    // Counts the calls, so a test can tell a missing call from a repeated one.
    int initLogs = 0;
    std::vector<std::string> appKeys;
    // The start-up finds the ad controller through this link, so the fake has to be offered there.
    void OnEnable() override { engine::Link<AdsStartLink>::Provide(this, this); }
    // Withdrawn when disabled, so the link does not keep pointing at a component that is going
    // away.
    void OnDisable() override { engine::Link<AdsStartLink>::Withdraw(this); }
    void InitLog() override { ++initLogs; }
    void InitIronSource(const std::string& appKey) override { appKeys.push_back(appKey); }
};

// Reads the profile's record every frame, as the ad controller does at its requests.
class RecordReader : public engine::Component {
public:
    // Counts the frames in which a profile could be read.
    int reads = 0;
    RemoteConfig seen;
    void Update() override {
        GameController* game = GameController::Instance();
        // There is no bootstrap, or no profile yet, before the first loaded frame.
        if (!game || !game->_player) return;
        // Copies the entire record, so under ThreadSanitizer a write to any field from an SDK
        // thread would be reported as a race with this read.
        seen = *game->_player->remoteConfig;
        ++reads;
    }
};

class TrackingTest : public AnalyticsFixture {
protected:
    // The base set-up runs first, then the state shared by the whole process is put back: data
    // root, social SDK and settings overrides. Without this, an override from one test would reach
    // the next.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
        sdk::FacebookSdk::Reset();
        engine::Settings::Clear();
    }
    void TearDown() override {
        engine.reset();  // the scene (and Tracking with its SDK threads) goes first
        engine::Settings::Clear();
        // A test may have pointed the data root into its temporary folder, so it is set back
        // before the base class cleans up.
        engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
        sdk::FacebookSdk::Reset();
        AnalyticsFixture::TearDown();
    }

    engine::Scene& Scene() { return engine->GetSceneManager().GetPersistentScene(); }
    // A bootstrap after its first frame, which loads (here: creates) the run's profile.
    GameController& AddLoadedGameController() {
        GameController& game = AddGameController();
        // The profile must exist before a test changes its record, since this frame creates it.
        engine->RunFrames(1);
        return game;
    }
    FakeAdsStart& AddAds() { return *Scene().CreateGameObject("AdsController")->AddComponent<FakeAdsStart>(); }
    Tracking& AddTracking(bool logDebug = false) {
        engine::GameObject* object = Scene().CreateGameObject("Tracking");
        Tracking* tracking = object->AddComponent<Tracking>();
        // Set before the next frame is run, so the start-up's later lines are written.
        tracking->logDebug = logDebug;
        return *tracking;
    }
    // A remote source file with `json`, set as the source.
    void ServeFile(const std::string& json) {
        const std::filesystem::path file = temp->Path() / "remote.json";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // fetch can read it.
        std::ofstream(file) << json;
        engine::Settings::Override("remoteConfig.source", file.string());
    }
    // Frames until `done` holds; the SDK works on its own threads meanwhile, so this bounds wall time too.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
        // Uses a steady clock, so a change of the system time cannot shorten or extend the limit.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Game time advances by a fixed step for each frame, however long the SDK threads
            // take.
            engine->Frame(1.0f / 60.0f);
            // Gives the SDK's threads a chance to run between frames.
            std::this_thread::yield();
        }
        return true;
    }
    int Count(const std::string& name) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& seen : recorder->Names()) count += seen == name;
        return count;
    }
    // A start-up whose fetch from `source` fails: the debug line, and the profile's values kept.
    void ExpectFailedFetch(const std::string& source, const std::string& line) {
        engine::Settings::Override("remoteConfig.source", source);
        GameController& game = AddLoadedGameController();
        // Differs from the default of 2, so both an applied fetch and a reset to defaults would be
        // noticed.
        game._player->remoteConfig->StartInter = 4;
        AddTracking(true);
        // Opened before the first frame with Tracking, so the failure line cannot be missed.
        engine::LogCapture capture;
        ASSERT_TRUE(RunUntil([&] { return capture.Contains(line); })) << capture.Text();
        EXPECT_EQ(game._player->remoteConfig->StartInter, 4);
        EXPECT_EQ(Count("fetch_remote_success"), 0);
    }
    // A data root without the game's data, holding only a replaced (or no) IronSource settings resource.
    void UseIronSourceSettings(const char* json) {
        const std::filesystem::path root = temp->Path() / "data";
        std::filesystem::create_directories(root);
        // A null pointer writes no file and leaves the folder without the resource.
        if (json) std::ofstream(root / "IronSourceMediationSettings.json") << json;
        engine::Resources::SetDataRoot(root);
    }
};

TEST_F(TrackingTest, ANormalStartCopiesTheFetchedValuesIntoTheProfileOnTheMainThread) {
    ServeFile(R"({"StartInter":"0","ShowInter":"5","DurationBetweenAds":"30","InterInteval":"2"})");
    GameController& game = AddLoadedGameController();
    // The bootstrap's own record supplies the defaults for the fetch. A 9 here must therefore
    // arrive in the profile's record, although the source does not name the key.
    game.remoteConfig->NumberComplete = 9;  // a bootstrap default the source does not override
    // Starts off, so that the fetched 5 has to turn it on.
    game._player->remoteConfig->ShowInter = false;
    // The saved profile text before the copy, compared at the end to show that the copy changes
    // only the record in memory.
    const std::string stored = engine::KeyValueStore::Default().GetString(engine::Device::ApplicationIdentifier());
    FakeAdsStart& ads = AddAds();
    RecordReader* reader = Scene().CreateGameObject("Reader")->AddComponent<RecordReader>();
    AddTracking();
    // The event follows a complete copy, so once it is seen the record can be checked.
    ASSERT_TRUE(RunUntil([&] { return Count("fetch_remote_success") == 1; }));

    const RemoteConfig& record = *game._player->remoteConfig;
    EXPECT_EQ(record.StartInter, 0);
    EXPECT_TRUE(record.ShowInter);
    EXPECT_EQ(record.DurationBetweenAds, 30.0f);
    EXPECT_EQ(record.InterInteval, 2);
    EXPECT_EQ(record.NumberComplete, 9) << "the copy carries the bootstrap's defaults for keys not fetched";
    // The reader may have run before the copy within the last frame, so it gets one more frame to
    // see the new values.
    engine->RunFrames(1);
    EXPECT_EQ(reader->seen, record);
    EXPECT_GT(reader->reads, 1);
    EXPECT_EQ(ads.initLogs, 1);
    EXPECT_EQ(ads.appKeys, std::vector<std::string>{"velmora-desktop-test"});
    EXPECT_EQ(Count("fb_mobile_activate_app"), 1);
    // This event belongs to the case of an empty app key; with a key present it must not appear.
    EXPECT_EQ(Count("init_irs_success"), 0);
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(engine::Device::ApplicationIdentifier()), stored)
        << "the copy is not saved by itself";
    // Some further frames, in which a second fetch or event would have the chance to show.
    engine->RunFrames(5);
    EXPECT_EQ(Count("fetch_remote_success"), 1) << "one fetch per run";
}

TEST_F(TrackingTest, ABadRemoteValueStopsTheCopyAndSendsNoSuccess) {
    // StartInter is read before the bad key and TimeFirstInter after it, so the first is written
    // and the 9 for the second is not.
    ServeFile(R"({"StartInter":"0","UseAdmobInter":"maybe","TimeFirstInter":"9"})");
    GameController& game = AddLoadedGameController();
    AddTracking(true);
    engine::LogCapture capture;
    ASSERT_TRUE(RunUntil([&] { return capture.Contains("Copy stopped at UseAdmobInter"); }));
    EXPECT_EQ(game._player->remoteConfig->StartInter, 0);
    // Still the default of 1, since the copy stopped before this key.
    EXPECT_EQ(game._player->remoteConfig->TimeFirstInter, 1.0f);
    EXPECT_EQ(Count("fetch_remote_success"), 0);
}

TEST_F(TrackingTest, WithoutASourceTheFetchFailsAsWithoutANetwork) {
    ExpectFailedFetch("", "[Firebase Remote] Fetch failed for unknown reason");
}

TEST_F(TrackingTest, AServerErrorKeepsTheValues) {
    testsupport::LocalHttpServer server;
    server.Routes().Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    ASSERT_TRUE(server.Start());
    ExpectFailedFetch(server.Url("/error"), "[Firebase Remote] Fetch failed for unknown reason");
}

TEST_F(TrackingTest, AThrottledFetchSaysUntilWhen) {
    testsupport::LocalHttpServer server;
    server.Routes().Get("/busy", [](const httplib::Request&, httplib::Response& res) { res.status = 429; });
    ASSERT_TRUE(server.Start());
    // Only the first character of the time is matched, because the rest depends on when the test
    // runs.
    ExpectFailedFetch(server.Url("/busy"), "[Firebase Remote] Fetch throttled until 2");
}

TEST_F(TrackingTest, AnEmptyAppKeyReportsInitIrsSuccessOnceAndStartsNothing) {
    UseIronSourceSettings(R"({"AndroidAppKey": "", "IOSAppKey": "ios"})");
    AddGameController();
    FakeAdsStart& ads = AddAds();
    AddTracking();
    // One frame is enough: the settings are read and the outcome reported without waiting for the
    // fetch.
    engine->RunFrames(1);
    EXPECT_EQ(Count("init_irs_success"), 1);
    EXPECT_TRUE(ads.appKeys.empty());
}

// A missing resource differs from an empty key: there is no init_irs_success event either.
TEST_F(TrackingTest, WithoutTheSettingsResourceNothingIsStartedOrReported) {
    UseIronSourceSettings(nullptr);
    AddGameController();
    FakeAdsStart& ads = AddAds();
    AddTracking();
    engine->RunFrames(1);
    EXPECT_EQ(Count("init_irs_success"), 0);
    EXPECT_TRUE(ads.appKeys.empty());
}

TEST_F(TrackingTest, AMalformedSettingsResourceIsOneErrorLineAndStartsNothing) {
    // Valid JSON, but the key is a number where a text is needed, so the error comes from the type
    // and not from parsing.
    UseIronSourceSettings(R"({"AndroidAppKey": 42})");
    AddGameController();
    FakeAdsStart& ads = AddAds();
    AddTracking();
    engine::LogCapture capture;
    engine->RunFrames(1);
    EXPECT_TRUE(capture.Contains("IronSourceMediationSettings.json: ")) << capture.Text();
    EXPECT_TRUE(ads.appKeys.empty());
    EXPECT_EQ(Count("init_irs_success"), 0);
}

TEST_F(TrackingTest, AnAlreadyInitialisedSocialSdkOnlyGetsTheActivationEvent) {
    int ownHides = 0;
    // The test initialises the SDK first, with its own callback, so Tracking finds it ready when
    // it starts.
    sdk::FacebookSdk::Init({}, [&ownHides](bool) { ++ownHides; });
    AddGameController();
    AddTracking();
    engine->RunFrames(1);
    EXPECT_EQ(Count("fb_mobile_activate_app"), 1);
    // The SDK keeps the callbacks it was initialised with: time is not Tracking's to stop here.
    sdk::FacebookSdk::ShowOwnInterface(true);
    EXPECT_EQ(ownHides, 1);
    // Tracking's own callback would have set the time scale to 0, so 1 shows that it was not
    // registered.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TrackingTest, TimeStopsWhileTheSocialSdkHidesTheGame) {
    AddGameController();
    AddTracking(true);
    engine::LogCapture capture;
    engine->RunFrames(1);
    EXPECT_TRUE(capture.Contains("[Facebook] Init facebook Completed"));
    EXPECT_EQ(Count("fb_mobile_activate_app"), 1);
    sdk::FacebookSdk::ShowOwnInterface(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Frames keep running while time is stopped, and none of them may start it again.
    engine->RunFrames(3);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    sdk::FacebookSdk::ShowOwnInterface(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TrackingTest, AFailedDependencyCheckLeavesAdsUnreportedAndFetchesNothing) {
    engine::Settings::Override("firebase.dependencyStatus", "UnavailableMissing");
    ServeFile(R"({"StartInter":"0"})");
    GameController& game = AddLoadedGameController();
    FakeAdsStart& ads = AddAds();
    Tracking& tracking = AddTracking(true);
    engine::LogCapture capture;
    ASSERT_TRUE(RunUntil([&] { return capture.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"); }));
    // A few more frames, in which an ad log call or a fetch started late would show up.
    engine->RunFrames(3);
    EXPECT_EQ(ads.initLogs, 0);
    // The fetch object is not even created, so the prepared source is not read.
    EXPECT_EQ(tracking.GetRemoteConfigFetch(), nullptr);
    EXPECT_EQ(game._player->remoteConfig->StartInter, 2);
}

TEST_F(TrackingTest, TheCoresStepEventsGoThroughTheStartUpsAnalytics) {
    GameController& game = AddGameController();
    AddTracking();
    // Tracking has to go through its start-up before the core's step event can travel over the
    // link.
    engine->RunFrames(1);
    game.StepLoading(1, "init_irs_success");
    EXPECT_EQ(recorder->Names().back(), "init_irs_success");
}

// Two Tracking components start in the same scene, and the one added first must remain the
// instance and keep the analytics link.
TEST_F(TrackingTest, ASecondCopyDestroysItselfAndTheFirstKeepsTheLink) {
    AddGameController();
    Tracking& first = AddTracking();
    AddTracking();
    engine->RunFrames(1);
    EXPECT_EQ(Tracking::Instance(), &first);
    EXPECT_EQ(Scene().FindObjectsOfType<Tracking>().size(), 1u);
    EXPECT_EQ(engine::Link<AnalyticsLink>::Get(), &first);
    // A second activation event would mean that the duplicate had run the start-up before it was
    // destroyed.
    EXPECT_EQ(Count("fb_mobile_activate_app"), 1);
}

TEST_F(TrackingTest, GoingAwayDuringAFetchDropsItsResultWithoutWaitingForTheServer) {
    testsupport::LocalHttpServer server;
    // Atomic because the route handler runs on a server thread while the test polls the count.
    std::atomic<int> asked{0};
    server.Routes().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        // Keeps the answer back, so the fetch is certain to be unfinished when Tracking is
        // destroyed.
        server.HoldUntilReleased();
        res.set_content(R"({"StartInter":"0"})", "application/json");
    });
    ASSERT_TRUE(server.Start());
    engine::Settings::Override("remoteConfig.source", server.Url("/hang"));
    // Far above the 5 seconds allowed below, so a quick end must come from the cancellation and
    // not from the timeout.
    engine::Settings::Override("remoteConfig.timeoutSeconds", "30");
    GameController& game = AddLoadedGameController();
    Tracking& tracking = AddTracking();
    // Waits until the request has reached the server; destroying Tracking earlier would not test a
    // running fetch.
    ASSERT_TRUE(RunUntil([&] { return asked.load() == 1; }));
    const auto started = std::chrono::steady_clock::now();
    {
        engine::LogCapture capture;  // the cancelled fetch's line
        engine::GameObject::Destroy(&tracking.GetGameObject());
        engine->RunFrames(2);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Lets the held answer go out now. The frames that follow would apply its StartInter of 0 if
    // the result were still wanted.
    server.Release();
    engine->RunFrames(5);
    EXPECT_EQ(game._player->remoteConfig->StartInter, 2);
    // The link must be empty afterwards, so that later events do not go to a destroyed component.
    EXPECT_EQ(engine::Link<AnalyticsLink>::Get(), nullptr);
}

}  // namespace
}  // namespace game::test
