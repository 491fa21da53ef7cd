// The ad controller tests' fixture.
#include "tests/game/ads/AdsFixture.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Link.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UserData.h"
#include "game/core/AdsLink.h"
#include "game/core/GameController.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/SimulatedAdMob.h"

namespace game::test {
namespace {

// The simulated first network, noting which ad unit each request names.
class UnitRecordingAdMob : public sdk::ads::AdMob {
public:
    // The list is shared with the fixture, so a test can read the units through `adUnits` after
    // the network has been handed to AdNetworks.
    UnitRecordingAdMob(const sdk::ads::AdSimulationSettings& settings, std::shared_ptr<std::vector<std::string>> units)
        : inner(settings), requested(std::move(units)) {}
    void Initialize(std::function<void()> completed) override { inner.Initialize(std::move(completed)); }
    void SetiOSAppPauseOnBackground(bool pause) override { inner.SetiOSAppPauseOnBackground(pause); }
    std::shared_ptr<sdk::ads::AdMobInterstitial> CreateInterstitial(std::string adUnit) override {
        // The name is noted before it is moved on; after the move, the list could receive an
        // emptied string.
        requested->push_back(adUnit);
        return inner.CreateInterstitial(std::move(adUnit));
    }
    std::shared_ptr<sdk::ads::AdMobRewarded> CreateRewarded(std::string adUnit) override {
        requested->push_back(adUnit);
        return inner.CreateRewarded(std::move(adUnit));
    }
    void LoadAppOpen(std::string adUnit, sdk::ads::ScreenOrientation orientation, AppOpenLoaded completed) override {
        // The unit is noted at the request, so it stays in the list whether the load later fills
        // or fails.
        requested->push_back(adUnit);
        inner.LoadAppOpen(std::move(adUnit), orientation, std::move(completed));
    }
    std::shared_ptr<sdk::ads::AdMobBanner> CreateBanner(std::string adUnit, sdk::ads::AdSize size,
                                                        sdk::ads::AdPosition position) override {
        requested->push_back(adUnit);
        return inner.CreateBanner(std::move(adUnit), size, position);
    }

private:
    sdk::ads::SimulatedAdMob inner;
    std::shared_ptr<std::vector<std::string>> requested;
};

}  // namespace

// The data folder and the screen are set before the engine is built, so code that runs from then
// on finds the test's values.
void AdsFixture::SetUp() {
    temp = std::make_unique<testsupport::TempDirectory>("velmora-ads");
    ASSERT_FALSE(temp->Path().empty());
    engine::UserData::SetDirectory(temp->Path());
    engine::KeyValueStore::ResetDefault();
    engine::Device::SetScreen(1920, 1080, 420.0f);
    engine = std::make_unique<engine::Engine>();
    // An empty scene is enough: StartAdsWith needs an active scene to create the controller's
    // object in.
    engine->GetSceneManager().Register("Test", 0, [](engine::Scene&) {});
    ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow("Test"));
    installed = std::make_unique<testsupport::InstalledRecorder>();
    // The first star opens the unique_ptr, the second asks the InstalledRecorder for its sink.
    // `recorder` owns nothing and is valid while `installed` lives.
    recorder = &**installed;
}

// The engine goes first, so its components are destroyed while the networks and the recorder still
// exist. `now`, `settings` and `adUnits` are not reset, which matters to a test that calls
// TearDown and SetUp itself.
void AdsFixture::TearDown() {
    engine.reset();
    sdk::ads::AdNetworks::Reset();
    ironSource.reset();
    // These events are static and outlive the controller, so handlers left on them would be called
    // in the next test.
    AdsController::OnRewardLoaded.Clear();
    AdsController::OnRewardComplete.Clear();
    AdsController::OnInterComplete.Clear();
    recorder = nullptr;
    installed.reset();
    engine::KeyValueStore::ResetDefault();
    temp.reset();
}

// Sets `bootstrap`, which Remote() reads through, so it has to come before any use of Remote().
GameController& AdsFixture::AddGameController() {
    engine::GameObject* object = engine->GetSceneManager().GetPersistentScene().CreateGameObject("GameController");
    bootstrap = object->AddComponent<GameController>();
    bootstrap->SetEnabled(false);
    bootstrap->_player = std::make_shared<PlayerModel>();
    bootstrap->_player->currentLevel = 7;
    bootstrap->_player->currentMode = 2;
    return *bootstrap;
}

GameController& AdsFixture::AddUnpacedGameController() {
    GameController& added = AddGameController();
    Remote().DurationBetweenAds = 0.0f;
    Remote().TimeFirstInter = 0.0f;
    return added;
}

RemoteConfig& AdsFixture::Remote() { return *bootstrap->_player->remoteConfig; }

// Keeps the simulated IronSource in `ironSource` for IronSource() to return. A test that calls
// StartAdsWith directly does not set that pointer.
AdsController& AdsFixture::StartAds(bool withLog) {
    ironSource = std::make_shared<sdk::ads::SimulatedIronSource>(settings);
    return StartAdsWith(std::make_shared<UnitRecordingAdMob>(settings, adUnits), ironSource, withLog);
}

AdsController& AdsFixture::StartAdsWith(std::shared_ptr<sdk::ads::AdMob> admob,
                                        std::shared_ptr<sdk::ads::IronSource> network, bool withLog) {
    // Installed before the controller exists, so its first frame already finds these networks.
    sdk::ads::AdNetworks::Install(std::move(admob), std::move(network));
    engine::GameObject* object = engine->GetSceneManager().GetActiveScene()->CreateGameObject("AdsController");
    ads = object->AddComponent<AdsController>();
    // Replaced before the first frame, so times read from there on follow `now`. The lambda holds
    // the fixture, which outlives the engine.
    ads->clock.utcNow = [this] { return now; };
    if (withLog) ads->InitLog();
    Run(kFrame);
    return *ads;
}

void AdsFixture::StartNetworks() {
    ads->InitIronSource("key");
    ads->InitGoogleAds();
    // Ten frames of a quarter second. Clearing the recorder afterwards leaves a test with the
    // events of its own actions.
    Run(2.5);
    recorder->Clear();
}

void AdsFixture::Run(double seconds) {
    // Rounds to the nearest whole frame: 2.5 seconds gives 10.5, cut to 10, while 0.1 seconds
    // gives 0.9 and so no frame.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code inside the frame sees the time at the frame's end.
        now += Seconds(kFrame);
        engine->Frame(kFrame);
    }
}

void AdsFixture::CloseTestAd() {
    // Waits at most 40 frames, ten seconds, for the ad to become closable. If it does not, or none
    // is showing, Close fails the check below.
    for (int i = 0; i < 40 && !Screen().CanClose(); ++i) Run(kFrame);
    ASSERT_TRUE(Screen().Close()) << "no test ad to close";
    Run(2 * kFrame);
}

void AdsFixture::WatchTestAd() {
    Run(settings.rewardedDuration);
    CloseTestAd();
}

std::vector<std::string> AdsFixture::Events() const {
    std::vector<std::string> names;
    for (const sdk::AnalyticsEvent& event : recorder->Events()) {
        if (event.origin == sdk::EventOrigin::Analytics) names.push_back(event.name);
    }
    return names;
}

TextParameters AdsFixture::LastParameters(const std::string& name) const {
    // Searches events of every origin, while Events() and Count() keep to the Analytics ones.
    const std::vector<sdk::AnalyticsEvent> events = recorder->Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->name != name) continue;
        TextParameters own;
        // The three common parameters close every event.
        for (size_t i = 0; i + 3 < it->parameters.size(); ++i) {
            const auto* text = std::get_if<std::string>(&it->parameters[i].value);
            own.emplace_back(it->parameters[i].name, text ? *text : "(not text)");
        }
        return own;
    }
    // A non-fatal failure: the test goes on with an empty list.
    ADD_FAILURE() << "no event " << name;
    return {};
}

int AdsFixture::Count(const std::string& name) const {
    int count = 0;
    for (const std::string& event : Events()) count += event == name ? 1 : 0;
    return count;
}

}  // namespace game::test
