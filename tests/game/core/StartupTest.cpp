// Start-up and scene flow: the bootstrap's profile work, the level merge, the loading popup's label and move to
// the garage, the start-game ad, and an unreadable save on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nrbf/Base64.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/audio/AudioComponents.h"
#include "game/core/AdsLink.h"
#include "engine/core/Link.h"
#include "game/core/AnalyticsLink.h"
#include "game/core/GameController.h"
#include "game/core/LevelHelper.h"
#include "game/core/LocalConfig.h"
#include "game/core/SplashScene.h"
#include "game/core/SaveNotice.h"
#include "game/core/Utility.h"
#include "game/core/pupLoading.h"
#include "sdk/localization/Localization.h"
#include "tests/game/core/CoreFixture.h"
#include "tests/sdk/localization/ShownTexts.h"
#include "tests/support/FaultyStorage.h"

namespace game {
namespace {

using testsupport::StorageFault;

// Collects the analytics events the start-up sends.
class FakeAnalytics : public engine::Component, public AnalyticsLink {
public:
    // Names are kept in the order of the calls, so a test can compare the whole sequence at once.
    std::vector<std::string> sent;
    void RegularEvent(const std::string& name) override { sent.push_back(name); }
};

// Records what the start-up asks of the ad controller.
class FakeAds : public engine::Component, public AdsLink {
public:
    // An ad is ready from the start unless a test changes this, so the start-game ad can be shown
    // in the first frame.
    bool ready = true;
    // Counters and not flags, because the tests care about "exactly once" as much as about "at
    // all".
    int inits = 0;
    int startGameAds = 0;
    int bannersShown = 0;
    int bannersHidden = 0;
    void InitGoogleAds() override { ++inits; }
    bool OpenAdsReady() override { return ready; }
    void ShowStartGameAds() override { ++startGameAds; }
    void ShowAdmodBanner() override { ++bannersShown; }
    void HideAdmodBanner() override { ++bannersHidden; }
};

// The garage belongs to a module above the core; the start-up only needs a scene of that name to move on to.
void RegisterGarage(engine::SceneManager& scenes) {
    // The lone object named "Garage" lets a test tell that this builder really ran and not just
    // that the active scene's name changed.
    scenes.Register(LocalConfig::sceneName[1], 1, [](engine::Scene& scene) { scene.CreateGameObject("Garage"); });
}

// The splash scene's ad controller belongs to a module above the core; in its place these tests load a silent
// stand-in, so that an ad controller is present only where a test adds its own.
class SceneAdsStandIn : public engine::Component {};

// Four frames make a second: the label's half-second step is 2 frames and the splash's 3 s are 12.
constexpr float Frame = 0.25f;  // exact in binary, so the timing thresholds are hit exactly

// Holds one engine per test, with the scenes and component types that the splash needs registered
// before the test loads it. Nothing runs by itself: a test loads the splash and then advances time
// with calls to Frame, so what happens in which frame can be checked exactly.
class Startup : public test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::RegisterUiComponents();
        AudioComponents::Register();  // SplashScene's file holds the AudioController
        SplashScene::Register(engine.GetSceneManager());
        RegisterGarage(engine.GetSceneManager());
        // The splash scene holds the SDK start-up too.
        AnalyticsComponents::Register();
        engine::ComponentRegistry::Get().Add<SceneAdsStandIn>("AdsController");
    }
    void TearDown() override {
        // The links are shared by the whole process, while the fakes belong to this fixture's
        // engine. They are cleared here, before the engine member is destroyed, so that the next
        // test cannot reach a fake that is gone.
        engine::Link<AdsLink>::Provide(nullptr, nullptr);
        engine::Link<AnalyticsLink>::Provide(nullptr, nullptr);
        CoreFixture::TearDown();
    }
    // The fake goes into the persistent scene so that it outlives the change from splash to
    // garage. It is passed to Provide twice because it is both the component and the AdsLink. Call
    // this before StartSplash, since the popup asks for its banner while the scene loads.
    FakeAds& AddAds() {
        engine::GameObject* object = engine.GetSceneManager().GetPersistentScene().CreateGameObject("AdsController");
        FakeAds* ads = object->AddComponent<FakeAds>();
        engine::Link<AdsLink>::Provide(ads, ads);
        return *ads;
    }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, so
    // the calling test carries on.
    void StartSplash() { ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("SplashScene")); }
    // One run of the game of its own, to its first frame (the profile loaded, merged and saved); the run ends
    // when this returns, its profile lives on.
    static std::shared_ptr<PlayerModel> StartARun() {
        // A local engine, separate from the fixture's, so that leaving the function ends the run
        // together with its scenes.
        engine::Engine run;
        SplashScene::Register(run.GetSceneManager());
        RegisterGarage(run.GetSceneManager());
        // ASSERT macros cannot be used in a function that returns a value, so a failure is passed
        // on as null for the caller to check.
        if (!run.GetSceneManager().LoadSceneNow("SplashScene")) return nullptr;
        run.Frame(Frame);
        GameController* bootstrap = GameController::Instance();
        // The shared pointer is copied into the result before run is destroyed, which is what lets
        // the profile outlive its bootstrap.
        return bootstrap ? bootstrap->_player : nullptr;
    }
    [[nodiscard]] std::string ActiveScene() { return engine.GetSceneManager().GetActiveScene()->GetName(); }
    // With no popup in the active scene, or no text on it, the result is a marker that matches no
    // expected label, so a test fails with a readable message and does not dereference null.
    [[nodiscard]] std::string Label() {
        auto* popup = engine.GetSceneManager().GetActiveScene()->FindObjectOfType<pupLoading>();
        engine::Text* label = popup ? popup->txtLoading.Get() : nullptr;
        return label ? label->text : "<no label>";
    }
    // Stores a profile whose level list has `count` entries, each marked with totalScore 1000 + index.
    void StoreProfileWithLevels(int count) {
        PlayerModel player;
        for (int i = 0; i < count; ++i) {
            // Ids start at 1 and positions at 0, so the entry at position 0 has id 1 and score
            // 1000. The score and the untouched baseGold of 0 tell a stored entry from a catalogue
            // one, which has score 0 and baseGold 500.
            auto level = std::make_shared<LevelModel>(i + 1, "stored");
            level->totalScore = 1000 + i;
            player.levelData.Add(level);
        }
        // Both flags are stored as false so that a test can see the start-up turn them on.
        player.remoteConfig->ShowInter = false;
        player.remoteConfig->ShowBanner = false;
        ASSERT_TRUE(Utility::SaveGameData(player));
    }
    engine::Engine engine;
};

TEST_F(Startup, AFirstRunStoresANewProfileWithTheFullCatalogue) {
    StartSplash();
    // One frame is enough for the bootstrap to load, merge and save the profile.
    engine.Frame(Frame);
    GameController* bootstrap = GameController::Instance();
    ASSERT_NE(bootstrap, nullptr);
    ASSERT_TRUE(bootstrap->_player);
    EXPECT_EQ(bootstrap->_player->levelData.Count(), 49);
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    // The stored copy equals the one in memory after the merge, so the save must have come after
    // the catalogue was filled in.
    test::ExpectSameProfile(*bootstrap->_player, *stored);
    EXPECT_EQ(stored->levelData.Count(), 49);
    EXPECT_TRUE(stored->levelData[0]->unlock);
    // In this first run the profile and the bootstrap share one remote configuration record.
    EXPECT_EQ(bootstrap->_player->remoteConfig.get(), bootstrap->remoteConfig.get());
}

TEST_F(Startup, ALaterRunHasItsOwnRecordWithShowInterAndShowBannerForcedOn) {
    // As many entries as the catalogue has, so the merge finds nothing to change and gives no
    // reason to save.
    StoreProfileWithLevels(49);
    const std::string before = StoredText();
    StartSplash();
    engine.Frame(Frame);
    GameController* bootstrap = GameController::Instance();
    ASSERT_TRUE(bootstrap && bootstrap->_player);
    EXPECT_NE(bootstrap->_player->remoteConfig.get(), bootstrap->remoteConfig.get());
    EXPECT_TRUE(bootstrap->_player->remoteConfig->ShowInter);
    EXPECT_TRUE(bootstrap->_player->remoteConfig->ShowBanner);
    // The profile was stored with both flags false, and the text is still the same. The forced
    // values therefore exist in memory only.
    EXPECT_EQ(StoredText(), before) << "49 stored entries: nothing is saved at start-up";
    EXPECT_EQ(bootstrap->_player->levelData[48]->totalScore, 1048) << "the stored list stays as it was";
}

TEST_F(Startup, MergeKeepsStoredEntriesByPositionAndSaves) {
    struct Case {
        int stored;
        int kept;
    };
    // With 30 stored, positions 0 to 29 are kept and the other 19 come from the catalogue. With 60
    // stored, the first 49 are kept and 11 are dropped, so the result has the catalogue's length
    // either way.
    for (const Case c : {Case{30, 30}, Case{60, 49}}) {
        SCOPED_TRACE(c.stored);
        StoreProfileWithLevels(c.stored);
        auto player = Utility::LoadGameData();
        // Called directly on a loaded profile, with no scene involved. True means that the list
        // was changed and, as the check of the store below shows, saved.
        ASSERT_TRUE(GameController::MergeLevels(*player));
        ASSERT_EQ(player->levelData.Count(), 49);
        for (int i = 0; i < 49; ++i) {
            const LevelModel& level = *player->levelData[size_t(i)];
            if (i < c.kept) {
                EXPECT_EQ(level.totalScore, 1000 + i) << i;
                // A merge field by field would have filled in the catalogue's 500 here.
                EXPECT_EQ(level.baseGold, 0) << "the stored entry replaces the catalogue's whole";
            } else {
                EXPECT_EQ(level.totalScore, 0) << i;
                EXPECT_EQ(level.baseGold, 500) << i;
                // Catalogue entries keep the id of their position: the first one added after 30
                // stored levels, at position 30, has id 31.
                EXPECT_EQ(level.levelId, i + 1);
            }
        }
        const auto stored = StoredProfile();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->levelData.Count(), 49);
        EXPECT_FALSE(GameController::MergeLevels(*player)) << "equal counts: nothing to do";
    }
}

TEST_F(Startup, TheLabelCyclesItsDotsEveryHalfSecond) {
    StartSplash();
    // After 0.5, 1.0, 1.5 and 2.0 s: one, two, three dots, then none; then round again.
    const std::vector<std::string> expected = {"Loading",   "Loading",   "Loading.",   "Loading.",
                                               "Loading..", "Loading..", "Loading...", "Loading...",
                                               "Loading",   "Loading",   "Loading."};
    // The index is the number of frames already run, so entry 0 only fills the place before the
    // first frame and is not compared. Entry 2 is 0.5 s with one dot, entry 6 is 1.5 s with three,
    // and entry 8 is 2.0 s with none again.
    for (size_t frame = 1; frame < expected.size(); ++frame) {
        engine.Frame(Frame);
        EXPECT_EQ(Label(), expected[frame]) << "after " << frame * Frame << " s";
    }
}

TEST_F(Startup, TheLanguageChosenInAnEarlierRunShowsFromTheFirstFrame) {
    // An earlier run chose Spanish; a fresh package starts in English.
    ASSERT_TRUE(engine::KeyValueStore::Default().SetString(sdk::Localization::StoreKey, "Spanish"));
    // Storing the choice does not change the current language by itself; the change seen below
    // comes from loading the splash.
    ASSERT_EQ(sdk::Localization::Instance().CurrentLanguage(), "English");
    StartSplash();
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "Spanish");
    // Checked before any frame has run, so the label must not show English even for one frame.
    EXPECT_EQ(Label(), "Cargando");
    // A later choice is kept for the run after.
    ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage("French"));
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(sdk::Localization::StoreKey), "French");
}

TEST_F(Startup, TheLoadingLabelFitsWithAllItsDotsInEveryLanguage) {
    for (const char* language : {"English", "French", "Japanese", "Spanish"}) {
        // Set before the splash is loaded, so that the label is built in this language from the
        // start.
        ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage(language));
        StartSplash();
        // Six frames are 1.5 s, the moment of the third dot and so of the longest label. It is
        // also well before frame 13, when the move to the garage is asked for.
        for (int frame = 0; frame < 6; ++frame) engine.Frame(Frame);
        EXPECT_EQ(Label(), sdk::Localization::Instance().Text("loading.text") + "...");
        EXPECT_EQ(sdk::test::ExpectShownTextsFit(*engine.GetSceneManager().GetActiveScene(), "loading"), 1);
    }
}

TEST_F(Startup, TheSplashMovesToTheGarageOnceAndNotBeforeThreeSeconds) {
    FakeAds& ads = AddAds();
    StartSplash();
    // No frame has run yet, so the banner was asked for during the load itself. That is why the
    // fake has to be in place first.
    EXPECT_EQ(ads.bannersShown, 1) << "the popup shows the banner while it is up";
    // Twelve frames of 0.25 s add up to 3 s, but the load is asked for only in the next frame, the
    // 13th, and the splash is still active at the end of it.
    for (int frame = 1; frame <= 13; ++frame) {
        engine.Frame(Frame);
        EXPECT_EQ(ActiveScene(), "SplashScene") << "frame " << frame;
        EXPECT_EQ(engine.GetSceneManager().HasPendingLoad(), frame == 13)
            << "the load is asked for in the first frame that sees 3 s counted";
    }
    // The 14th frame carries out the pending load.
    engine.Frame(Frame);
    EXPECT_EQ(ActiveScene(), "GarageScene");
    EXPECT_FALSE(engine.GetSceneManager().HasPendingLoad()) << "asked for exactly once";
    EXPECT_EQ(ads.bannersHidden, 1);
    // Another 5 s, longer than the whole wait, so a timer that kept running would ask for the load
    // again or bring about another change.
    engine.RunFrames(20, Frame);
    EXPECT_EQ(ActiveScene(), "GarageScene");
    ASSERT_NE(GameController::Instance(), nullptr) << "the bootstrap survives the scene change";
    EXPECT_NE(engine.GetSceneManager().GetActiveScene()->Find("Garage"), nullptr);
}

TEST_F(Startup, AdsStartAFrameLaterAndTheStartGameAdShowsAtMostOnce) {
    FakeAds& ads = AddAds();
    StartSplash();
    engine.Frame(Frame);
    // In the first frame the start-game ad has been asked for, but the ads are not initialised
    // until the second.
    EXPECT_EQ(ads.inits, 0);
    EXPECT_EQ(ads.startGameAds, 1);
    // firstLogin is the one opportunity for the start-game ad. Showing the ad uses it up, which is
    // what keeps the count at 1 in the frames that follow.
    EXPECT_FALSE(GameController::Instance()->firstLogin);
    engine.Frame(Frame);
    EXPECT_EQ(ads.inits, 1);
    engine.RunFrames(20, Frame);
    EXPECT_EQ(ads.inits, 1);
    EXPECT_EQ(ads.startGameAds, 1);
}

TEST_F(Startup, WithoutAnAdControllerEverythingElseProceeds) {
    StartSplash();
    // Fourteen frames is the same number as with an ad controller, so its absence neither delays
    // nor blocks the move.
    engine.RunFrames(14, Frame);
    EXPECT_EQ(ActiveScene(), "GarageScene");
    EXPECT_TRUE(GameController::Instance()->firstLogin) << "no ad was ready to use the opportunity";
}

TEST_F(Startup, AnUnreadableSaveIsKeptAndTheGameReachesTheGarage) {
    StoreText("definitely not base64!");
    // The capture has to exist before the splash loads in order to catch the lines written while
    // the profile is read.
    engine::LogCapture log;
    StartSplash();
    engine.RunFrames(14, Frame);
    EXPECT_EQ(ActiveScene(), "GarageScene");
    EXPECT_TRUE(log.Contains("exception: invalid Base64")) << log.Text();
    EXPECT_TRUE(log.Contains("kept it under '" + key + ".unreadable-")) << log.Text();
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelData.Count(), 49) << "a new profile, merged and stored";
}

// A store that cannot be used now never costs the save: the file is left alone, the game plays what it could
// read (or a new profile that is never stored over the save), says why on a notice, and saves again later.
TEST_F(Startup, AStoreThatCannotBeUsedNowNeverLosesTheSave) {
    // What a save does once the fault is gone. If the run had read the save, the played profile
    // replaces it. If the run could not read it, saving stays refused for that run. If the value
    // was read but is no profile, it is first kept under another key and then replaced.
    enum class Afterwards { SavesThePlayedProfile, KeepsTheSave, KeepsTheSaveAsBackup };
    struct Case {
        const char* name;
        StorageFault fault;
        bool lockedByAnotherProcess;
        bool unreadableSave;  // the stored value is not a profile
        bool faultAfterOpen;  // the condition begins once the store is open, between the run's read and its saves
        bool playsTheSave;
        Afterwards afterwards;
    };
    // In the first three cases the store can still be read, so the stored levels are played and
    // only saving fails. A failing device or a lock stops the reading too, so the run plays a new
    // profile.
    const Case cases[] = {
        {"full disk", StorageFault::DiskFull, false, false, false, true, Afterwards::SavesThePlayedProfile},
        {"read-only folder", StorageFault::ReadOnlyFolder, false, false, false, true, Afterwards::SavesThePlayedProfile},
        {"read-only file", StorageFault::ReadOnlyFile, false, false, false, true, Afterwards::SavesThePlayedProfile},
        {"failing device", StorageFault::DeviceFails, false, false, false, false, Afterwards::KeepsTheSave},
        {"locked by another process", StorageFault::None, true, false, false, false, Afterwards::KeepsTheSave},
        {"an unreadable save that cannot be kept", StorageFault::DiskFull, false, true, true, false,
         Afterwards::KeepsTheSaveAsBackup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is dropped before its folder is removed, so no open store is left pointing at
        // a deleted file, and each case starts from an empty folder.
        engine::KeyValueStore::ResetDefault();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        testsupport::FaultyStorage faults;
        if (c.unreadableSave) {
            StoreText("not a profile!");
        } else {
            // Thirty levels are fewer than the catalogue's 49, so the merge changes the list and
            // the start-up has a save to attempt. With 49 there would be nothing to write.
            StoreProfileWithLevels(30);
        }
        std::string saved;
        {
            testsupport::OtherProcess look(folder / "prefs.sqlite");
            // The row as it was before the run, against which both the key and the backup are
            // compared later.
            saved = look.Row(key);
        }
        if (!c.faultAfterOpen) engine::KeyValueStore::ResetDefault();  // the run opens the store anew
        testsupport::OtherProcess other(folder / "prefs.sqlite");
        // Set only now, when the save is in place and the second connection has been made, so the
        // fault meets the run and not the preparation.
        faults.Set(c.fault);
        if (c.lockedByAnotherProcess) {
            ASSERT_TRUE(other.HoldLock(true));
        }

        engine::LogCapture log;
        const std::shared_ptr<PlayerModel> player = StartARun();
        ASSERT_TRUE(player);
        // The merge is done in memory even when its result cannot be saved.
        EXPECT_EQ(player->levelData.Count(), 49);
        // 1000 is the mark of the stored entry at position 0, while a catalogue entry has 0. The
        // number thus tells which profile is being played.
        EXPECT_EQ(player->levelData[0]->totalScore, c.playsTheSave ? 1000 : 0) << log.Text();
        EXPECT_NE(Utility::SavingNotice(), "") << "the player is told";
        // The number of lines is remembered so that the further failed save below can be shown to
        // add none.
        const int lines = log.Count("\n");
        EXPECT_LE(lines, 3) << log.Text();
        EXPECT_FALSE(Utility::SaveGameData(*player));
        EXPECT_EQ(log.Count("\n"), lines) << "said once: " << log.Text();

        faults.Set(StorageFault::None);
        other.ReleaseLock();
        // Checked after the fault is lifted but before the next save, so it covers only what the
        // start-up did to the row.
        EXPECT_TRUE(other.Row(key) == saved) << "the start-up stored nothing over the save";
        EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite"));
        // A store that cannot be used for a while must not be treated as a damaged one, which
        // would show as a file with ".corrupt-" in its name.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
        }

        // The condition is over.
        const bool stored = Utility::SaveGameData(*player);
        switch (c.afterwards) {
            case Afterwards::SavesThePlayedProfile:
                EXPECT_TRUE(stored);
                ASSERT_TRUE(StoredProfile());
                // Thirty levels were stored before the run and 49 are stored now, with entry 0
                // still marked 1000: what is saved is the merge of the old save and the catalogue.
                EXPECT_EQ(StoredProfile()->levelData.Count(), 49);
                EXPECT_EQ(StoredProfile()->levelData[0]->totalScore, 1000);
                EXPECT_EQ(Utility::SavingNotice(), "");
                break;
            case Afterwards::KeepsTheSave:
                EXPECT_FALSE(stored) << "a save this run never read is not replaced";
                EXPECT_TRUE(other.Row(key) == saved);
                // The notice stays up because this run goes on refusing to save, even though the
                // store works again.
                EXPECT_NE(Utility::SavingNotice(), "");
                break;
            case Afterwards::KeepsTheSaveAsBackup: {
                EXPECT_TRUE(stored);
                // The backup is made by the save that succeeds after the fault and not during the
                // start-up, so the log is searched only here. The capture is still open and has
                // that line.
                const std::string marker = "kept the stored profile that could not be read under '";
                const size_t at = log.Text().find(marker);
                ASSERT_NE(at, std::string::npos) << log.Text();
                const std::string backup =
                    log.Text().substr(at + marker.size(), log.Text().find('\'', at + marker.size()) - at - marker.size());
                EXPECT_TRUE(other.Row(backup) == saved) << "kept byte for byte";
                EXPECT_EQ(Utility::SavingNotice(), "");
                break;
            }
        }
        if (c.afterwards == Afterwards::KeepsTheSave) {
            // The next run plays the save.
            engine::KeyValueStore::ResetDefault();
            const auto next = StartARun();
            ASSERT_TRUE(next);
            // The mark of the stored entry 0 is back, so refusing to save in the previous run cost
            // nothing.
            EXPECT_EQ(next->levelData[0]->totalScore, 1000);
        }
    }
}

TEST_F(Startup, ASecondBootstrapDestroysItself) {
    StartSplash();
    engine.Frame(Frame);
    GameController* first = GameController::Instance();
    ASSERT_NE(first, nullptr);
    // Holding the profile by shared pointer makes the later comparison one of identity: a profile
    // loaded again would be a different object even with equal contents.
    const auto profile = first->_player;
    // The splash scene brings a bootstrap of its own, so loading it again creates a second one
    // next to the survivor.
    engine.GetSceneManager().LoadSceneAsync("SplashScene");
    engine.RunFrames(2, Frame);
    EXPECT_EQ(GameController::Instance(), first);
    EXPECT_EQ(first->_player, profile) << "the profile is loaded once per run";
    // The survivor does not belong to the active scene, so a count of 0 there means that the newly
    // loaded bootstrap is gone.
    EXPECT_EQ(engine.GetSceneManager().GetActiveScene()->FindObjectsOfType<GameController>(true).size(), 0u);
}

TEST_F(Startup, WhileSavingIsUnavailableTheScreenSaysSoAndTheNoticeGoesWhenItWorksAgain) {
    // With 49 levels the merge has nothing to save, so the notice must not depend on the merge's
    // save having failed.
    StoreProfileWithLevels(49);
    // Drops the open store, so that the run has to open it again with the fault already present.
    engine::KeyValueStore::ResetDefault();
    testsupport::FaultyStorage faults;
    faults.Set(StorageFault::DiskFull);
    engine::LogCapture log;
    StartSplash();
    engine.RunFrames(6, Frame);
    // The notice sits on the bootstrap's own object, which survives a change of scene, and is
    // looked up there.
    auto* notice = GameController::Instance() ? GameController::Instance()->GetGameObject().GetComponent<SaveNotice>()
                                              : nullptr;
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->Shown(), "");
    EXPECT_EQ(notice->Shown(), Utility::SavingNotice());

    faults.Set(StorageFault::None);
    // The end of the fault alone is not what is tested: a save that succeeds clears SavingNotice,
    // and the frames after it let the component on the screen follow.
    ASSERT_TRUE(Utility::SaveGameData(*GameController::Instance()->_player));
    engine.RunFrames(6, Frame);
    EXPECT_EQ(notice->Shown(), "");
}

TEST_F(Startup, StepLoadingSendsOnlyNonEmptyEvents) {
    StartSplash();
    engine.Frame(Frame);
    // After the splash's own start-up, which lends the real analytics: the latest provider wins.
    auto* analytics = engine.GetSceneManager().GetPersistentScene().CreateGameObject("Analytics")->AddComponent<FakeAnalytics>();
    // The fake is added after the first frame, so its list starts empty and holds only what the
    // two calls below send.
    engine::Link<AnalyticsLink>::Provide(analytics, analytics);
    GameController::Instance()->StepLoading(3, "init_irs_success");
    GameController::Instance()->StepLoading(4, "");
    // Comparing the whole list shows both that the named event was sent once and that the empty
    // name of the second step sent nothing.
    EXPECT_EQ(analytics->sent, std::vector<std::string>{"init_irs_success"});
}

}  // namespace
}  // namespace game
