// The settings popup, as its prefab is built: opening shows the profile, each toggle writes its value and takes
// effect at once, the tabs, closing in the garage and in a level, and saving whenever it is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Link.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/replay/GhostPreference.h"
#include "dev/SettingsDemoScene.h"
#include "game/ui/SettingsLevelLink.h"
#include "game/ui/UiComponents.h"
#include "game/ui/pupSetting.h"
#include "game/vehicle/ControlPreferences.h"
#include "game/vehicle/Valtro_Settings.h"
#include "tests/engine/audio/LoopbackFixture.h"
#include "tests/game/audio/AudioWorld.h"

namespace game {

// gtest looks for a printer in the namespace of the value's type, so this one stands outside the
// unnamed namespace below. Failed comparisons then show a name instead of a number.
void PrintTo(DriveMobile driveType, std::ostream* os) { *os << (driveType == DriveMobile::Steer ? "Steer" : "Button"); }

namespace {

// Stands in for the level controller: records the steering modes it is given and, like the level, hides the
// settings popup when asked to resume.
class FakeLevel : public engine::Component, public SettingsLevelLink {
public:
    // Opening the popup already adds one entry here and one in sides, so a test that looks only at
    // presses has to clear the list or count that entry.
    std::vector<DriveMobile> driveTypes;
    std::vector<DriveDirect> sides;
    int resumed = 0;
    // Set only by the test that closes the popup inside a level. While it is unset, ResumeLevel
    // just counts.
    engine::Ref<pupSetting> popup;
    void ChangeDriveType(DriveMobile driveMobile) override { driveTypes.push_back(driveMobile); }
    void ChangeDriveDirect(DriveDirect side) override { sides.push_back(side); }
    void ResumeLevel() override {
        ++resumed;
        if (pupSetting* shown = popup.Get()) shown->Hide();
    }
};

// Paths from the popup's root to buttons in the prefab. Part throws when a path finds nothing, so
// renaming an object there fails the tests with the path in the message.
constexpr const char* kSound = "Panel/Content/Audio/Sound/btnSound";
constexpr const char* kMusic = "Panel/Content/Audio/Music/btnMusic";
constexpr const char* kSteering = "Panel/Content/Controls/btnSteering";
constexpr const char* kTapping = "Panel/Content/Controls/btnTapping";
constexpr const char* kGhost = "Panel/Content/Replay/Ghost/btnGhost";

class SettingsPopupTest : public test::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        engine::RenderModule::Register();  // the popup's pictures
        UiComponents::Register();
        // The vehicle settings are one shared instance that outlives a test. They are reset before
        // and after, so the steering choice of one test is not read by the next.
        Valtro_Settings::ResetInstance();
    }
    void TearDown() override {
        // The linked FakeLevel belongs to the test's scene, so the link is emptied while that
        // scene still exists.
        engine::Link<SettingsLevelLink>::Provide(nullptr, nullptr);
        AudioWorld::TearDown();
        Valtro_Settings::ResetInstance();
    }

    // The popup's prefab in the active scene; it opens at once.
    pupSetting& AddPopup() {
        engine::GameObject* object = engine::Resources::Instantiate("UI/Popups/pupSetting");
        // A reference has to be returned, so a missing prefab is reported by throwing: gtest's
        // ASSERT macros work only in functions that return void.
        if (!object) throw std::runtime_error("the settings popup prefab did not load");
        return *object->GetComponent<pupSetting>();
    }
    // Call it before AddPopup when a test wants to see what opening tells the level, because the
    // popup opens while it is being added.
    FakeLevel& AddLevel() {
        auto* level = engine->GetSceneManager().GetActiveScene()->CreateGameObject("Level")->AddComponent<FakeLevel>();
        engine::Link<SettingsLevelLink>::Provide(level, level);
        return *level;
    }
    // Also finds parts that are switched off, which the tab test relies on to read the hidden
    // panel.
    static engine::GameObject& Part(const pupSetting& popup, const std::string& path) {
        engine::Transform* found = popup.GetTransform().Find(path);
        if (!found) throw std::runtime_error("the popup has no " + path);
        return found->GetGameObject();
    }
    static void Press(const pupSetting& popup, const std::string& path) {
        auto* button = Part(popup, path).GetComponent<engine::Button>();
        // This leaves only the helper: the test goes on after the failure, but the null button is
        // not pressed.
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    // Which of a button's two pictures show: "01" is child 0 hidden and child 1 shown.
    static std::string Pictures(const pupSetting& popup, const std::string& path) {
        const engine::Transform& button = Part(popup, path).GetTransform();
        std::string shown;
        for (int i = 0; i < 2; ++i) shown += button.GetChild(i)->GetGameObject().IsActiveSelf() ? '1' : '0';
        return shown;
    }
    // The steering choice lives both in the profile and in the vehicle settings. Tests compare
    // this with driveType to see that the two stay in step.
    static bool UsesWheel() { return Valtro_Settings::Instance()->useSteeringWheelForSteering; }
};

struct Opening {
    // Written without spaces so that it can serve in a test's name, where gtest takes only ASCII
    // letters, digits and underscores.
    const char* name;
    float sound;
    float music;
    DriveMobile driveType;
};

void PrintTo(const Opening& opening, std::ostream* os) { *os << opening.name; }

class SettingsPopupOpening : public SettingsPopupTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(SettingsPopupOpening, ShowsTheProfileAndAppliesItUnchanged) {
    const Opening& opening = GetParam();
    // The profile, the sound player and the level all have to exist before the popup, since it
    // reads the first and sets the other two while opening.
    PlayerModel& profile = AddGame(opening.sound, opening.music, opening.driveType);
    AudioController& audio = AddAudio();
    FakeLevel& level = AddLevel();
    const pupSetting& popup = AddPopup();
    const bool soundOn = opening.sound > 0.0f;
    const bool musicOn = opening.music > 0.0f;
    const bool wheel = opening.driveType == DriveMobile::Steer;

    EXPECT_EQ(Pictures(popup, kSound), soundOn ? "10" : "01");
    EXPECT_EQ(Pictures(popup, kMusic), musicOn ? "10" : "01");
    EXPECT_EQ(Pictures(popup, kSteering), wheel ? "10" : "01") << "child 0 is the wheel's selected picture";
    EXPECT_EQ(Pictures(popup, kTapping), wheel ? "10" : "01") << "child 1 is the buttons' selected picture";
    // Opening must not write rounded values back. The switches only know on and off, but a music
    // level of 0.5 has to stay 0.5.
    EXPECT_EQ(profile.sound, opening.sound);
    EXPECT_EQ(profile.music, opening.music);
    EXPECT_EQ(profile.driveType, opening.driveType);
    // The effects channel runs at 1.75 times the profile's level, so a sound of 1 gives a volume
    // of 1.75, while the music level is passed on unscaled.
    EXPECT_EQ(audio.EffectsSource->GetVolume(), opening.sound * 1.75f);
    EXPECT_EQ(audio.MusicSource->GetVolume(), opening.music);
    EXPECT_EQ(level.driveTypes, std::vector<DriveMobile>{opening.driveType});
    EXPECT_EQ(UsesWheel(), wheel);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsPopupOpening,
                         ::testing::Values(Opening{"SoundOnMusicOffButtons", 1.0f, 0.0f, DriveMobile::Button},
                                           Opening{"SoundOffMusicOnWheel", 0.0f, 0.5f, DriveMobile::Steer}),
                         engine::test::CaseName<Opening>);

TEST_F(SettingsPopupTest, TheSoundAndMusicTogglesWriteTheirLevelsAndSetTheChannelsAtOnce) {
    PlayerModel& profile = AddGame(1.0f, 0.5f);
    AudioController& audio = AddAudio();
    // Started before the music is switched off, so that the last check can tell whether it still
    // plays once it is switched back on.
    audio.PlayMusic(audio.bgMainMenu);
    const pupSetting& popup = AddPopup();
    const struct {
        const char* button;
        float PlayerModel::*level;
        // The level a switch writes when turned on is fixed for each channel: 1 for sound and 0.5
        // for music. The profile starts with the same numbers, so both switches begin in the on
        // position.
        float on;
        engine::AudioSource* channel;
        float channelOn;  // the channel's volume right after switching on
    } toggles[] = {
        {kSound, &PlayerModel::sound, 1.0f, audio.EffectsSource.Get(), 1.75f},
        {kMusic, &PlayerModel::music, 0.5f, audio.MusicSource.Get(), 0.5f},
    };
    for (const auto& toggle : toggles) {
        // The first press switches off and the second on again. No frame runs in between, so the
        // profile, the channel and the pictures must all change within the press.
        Press(popup, toggle.button);
        EXPECT_EQ(profile.*toggle.level, 0.0f) << toggle.button;
        EXPECT_EQ(toggle.channel->GetVolume(), 0.0f) << toggle.button;
        EXPECT_EQ(Pictures(popup, toggle.button), "01") << toggle.button;
        Press(popup, toggle.button);
        EXPECT_EQ(profile.*toggle.level, toggle.on) << toggle.button;
        EXPECT_EQ(toggle.channel->GetVolume(), toggle.channelOn) << toggle.button;
        EXPECT_EQ(Pictures(popup, toggle.button), "10") << toggle.button;
    }
    EXPECT_TRUE(audio.MusicSource->IsPlaying()) << "music switched back on plays at half volume";
}

TEST_F(SettingsPopupTest, TheSteeringChoiceSwapsTheLevelsControlsAtOnce) {
    PlayerModel& profile = AddGame(1.0f, 0.5f, DriveMobile::Steer);
    FakeLevel& level = AddLevel();
    const pupSetting& popup = AddPopup();
    engine->RunFrames(1);
    // The steering buttons are on this tab's panel, which is hidden at first, so it is opened
    // before they are pressed.
    Press(popup, "Panel/Tabs/TabControls");
    // Drops the entry made by opening, so the lists below hold only what the presses caused.
    level.driveTypes.clear();

    Press(popup, kTapping);
    EXPECT_EQ(profile.driveType, DriveMobile::Button);
    EXPECT_EQ(level.driveTypes, std::vector<DriveMobile>{DriveMobile::Button});
    EXPECT_FALSE(UsesWheel());
    // Both buttons give the same text but mean opposite things. The steering button's selected
    // picture is child 0 and the tapping button's is child 1, so "01" on both means that tapping
    // is chosen.
    EXPECT_EQ(Pictures(popup, kSteering), "01");
    EXPECT_EQ(Pictures(popup, kTapping), "01");

    Press(popup, kSteering);
    EXPECT_EQ(profile.driveType, DriveMobile::Steer);
    EXPECT_EQ(level.driveTypes, (std::vector<DriveMobile>{DriveMobile::Button, DriveMobile::Steer}));
    EXPECT_TRUE(UsesWheel());
    EXPECT_EQ(Pictures(popup, kSteering), "10");
    EXPECT_EQ(Pictures(popup, kTapping), "10");
}

TEST_F(SettingsPopupTest, TheTabsShowOnePanelAndHighlightTheirButton) {
    AddGame();
    const pupSetting& popup = AddPopup();
    engine->RunFrames(1);
    // Four digits: the highlights of the audio and controls tabs, then their two panels. With
    // audio open this is "1010", and a highlight that does not match its panel would give
    // something like "1001".
    const auto state = [&] {
        std::string shown;
        for (const char* part : {"Panel/Tabs/TabAudio/Selected", "Panel/Tabs/TabControls/Selected",
                                 "Panel/Content/Audio", "Panel/Content/Controls"}) {
            shown += Part(popup, part).IsActiveSelf() ? '1' : '0';
        }
        return shown;
    };
    EXPECT_EQ(state(), "1010") << "the first tab before the first frame";
    Press(popup, "Panel/Tabs/TabControls");
    EXPECT_EQ(state(), "0101");
    Press(popup, "Panel/Tabs/TabAudio");
    EXPECT_EQ(state(), "1010");
}

// Outside a level the close button goes back to the garage menu; inside one it resumes the level instead.
TEST_F(SettingsPopupTest, ClosingReturnsToTheMenuOutsideALevelAndResumesTheLevelInsideOne) {
    // The scene is an index into LocalConfig::sceneName: 1 is the garage and 2 is a level.
    const struct {
        int scene;
        bool menuShown;
        int resumed;
    } cases[] = {{1, true, 0}, {2, false, 1}};
    AddGame();
    // Made once, before the loop, and used in both cases, so it has to survive the scene loads.
    AudioController& audio = AddAudio();
    for (const auto& c : cases) {
        const std::string& scene = LocalConfig::sceneName[static_cast<size_t>(c.scene)];
        ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow(scene));
        engine::GameObject* menu = engine->GetSceneManager().GetActiveScene()->CreateGameObject("MainMenu");
        menu->SetActive(false);
        // A level is linked in the garage case too. The zero resumes expected there show that the
        // popup goes by the active scene and not by whether a level is linked.
        FakeLevel& level = AddLevel();
        pupSetting& popup = AddPopup();
        popup.MainMenu = menu;
        level.popup = &popup;
        // Stops what was playing before, so the sound checked at the end is the one started by the
        // close button.
        audio.StopSound();

        Press(popup, "Panel/btnBack");
        EXPECT_EQ(menu->IsActiveSelf(), c.menuShown) << scene;
        EXPECT_EQ(level.resumed, c.resumed) << scene;
        EXPECT_FALSE(popup.IsShown()) << scene;
        EXPECT_EQ(audio.EffectsSource->GetClip(), audio.clickSound) << scene;
        EXPECT_TRUE(audio.EffectsSource->IsPlaying()) << scene;
    }
}

TEST_F(SettingsPopupTest, TheProfileIsSavedWhenThePopupIsHiddenHoweverThatHappens) {
    AddGame(1.0f, 0.5f);
    pupSetting& popup = AddPopup();
    Press(popup, kSound);
    EXPECT_EQ(StoredText(), "") << "toggling alone does not save";
    Press(popup, "Panel/btnBack");
    // Ends the test if nothing was saved, since the next line follows the pointer.
    ASSERT_NE(StoredProfile(), nullptr);
    EXPECT_EQ(StoredProfile()->sound, 0.0f);

    popup.Show();
    Press(popup, kMusic);
    // The close button is not used here. Loading another scene takes the open popup away, and that
    // alone has to save the music level.
    ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow(LocalConfig::sceneName[2]));
    EXPECT_EQ(StoredProfile()->music, 0.0f) << "the scene change hid the popup";
}

TEST_F(SettingsPopupTest, WithoutAGameControllerTheFlagsKeepTheirValuesAndNothingIsSaved) {
    pupSetting& popup = AddPopup();
    EXPECT_FALSE(popup.isSound || popup.isMusic || popup.isSteering);
    EXPECT_EQ(Pictures(popup, kSound), "10") << "the prefab's pictures, not refreshed";
    Press(popup, kSound);
    // The flag starts as false and flips even without a profile to write to. That is why it
    // becomes true although the picture already looked switched on.
    EXPECT_TRUE(popup.isSound);
    popup.Hide();
    EXPECT_EQ(StoredText(), "");
}

TEST_F(SettingsPopupTest, TheDemoSceneOpensThePopupWithTheRunsProfileAndReopensIt) {
    dev::SettingsDemoScene::Register(engine->GetSceneManager());
    ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow(dev::SettingsDemoScene::kName));
    engine->RunFrames(2);
    auto* popup = engine->GetSceneManager().GetActiveScene()->FindObjectOfType<pupSetting>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(AudioController::Instance(), nullptr);
    EXPECT_TRUE(popup->IsShown());
    // The popup and the sound player must hold the same profile, or a switch in one would not be
    // seen by the other.
    EXPECT_EQ(popup->_player, AudioController::Instance()->_player);
    Press(*popup, "Panel/btnBack");
    EXPECT_FALSE(popup->IsShown());
    engine->GetSceneManager().GetActiveScene()->Find("DemoCanvas/SettingsButton")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(SettingsPopupTest, TheGhostToggleIsAPreferenceOfItsOwnStoredAtOnceAndNeverPartOfTheProfile) {
    AddGame(1.0f, 0.5f);
    pupSetting& popup = AddPopup();
    std::vector<bool> announced;
    // Stays subscribed to the end of the test, so the list holds each change announced, including
    // any that opening or closing the popup might cause by mistake.
    engine::Subscription heard(replay::GhostPreference::Changed, [&](bool shown) { announced.push_back(shown); });
    EXPECT_EQ(Pictures(popup, kGhost), "10") << "on when never set";
    EXPECT_TRUE(announced.empty()) << "opening the popup changes nothing";
    Press(popup, "Panel/btnBack");
    // Saved while the ghost is on, as the text to compare with. After it is switched off, the
    // saved profile has to match it character for character.
    const std::string profileWithGhost = StoredText();
    ASSERT_NE(profileWithGhost, "");

    popup.Show();
    engine->RunFrames(1);
    Press(popup, "Panel/Tabs/TabReplay");
    Press(popup, kGhost);
    EXPECT_EQ(Pictures(popup, kGhost), "01");
    // The fallback is -1, so that a missing key cannot pass for a stored 0.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt(replay::GhostPreference::Key, -1), 0) << "stored at once";
    EXPECT_EQ(announced, std::vector<bool>{false});
    Press(popup, "Panel/btnBack");
    EXPECT_EQ(StoredText(), profileWithGhost) << "the profile is the same with the ghost off";

    // Drops the store in use, so the popup has to show what was really saved rather than a value
    // still held in memory.
    engine::KeyValueStore::ResetDefault();
    popup.Show();
    EXPECT_EQ(Pictures(popup, kGhost), "01") << "the stored choice, read again";
    Press(popup, "Panel/Tabs/TabReplay");
    Press(popup, kGhost);
    EXPECT_TRUE(replay::GhostPreference::Shown());
    // Two presses give two entries. Hiding and reopening in between announced nothing.
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
}

TEST_F(SettingsPopupTest, TheControlsTabShowsTheSideAndTheTiltSwitchAndTellsTheLevel) {
    PlayerModel& profile = AddGame();
    // Set before the popup is added, because opening reads the side and passes it to the level.
    profile.driveDirect = DriveDirect::Right;
    FakeLevel& level = AddLevel();
    pupSetting& popup = AddPopup();
    popup.ActiveTab(2);
    const std::string tuning = "Panel/Content/Tuning/";
    EXPECT_EQ(Pictures(popup, tuning + "Side/btnSideRight"), "10") << "child 0 is its selected picture";
    // On both side buttons child 0 is the selected picture, so the two always give opposite texts,
    // unlike the steering pair, where they match.
    EXPECT_EQ(Pictures(popup, tuning + "Side/btnSideLeft"), "01");
    EXPECT_EQ(level.sides, std::vector<DriveDirect>{DriveDirect::Right}) << "opening applies the profile's side";

    Press(popup, tuning + "Side/btnSideLeft");
    EXPECT_EQ(profile.driveDirect, DriveDirect::Left);
    EXPECT_EQ(Pictures(popup, tuning + "Side/btnSideLeft"), "10");
    EXPECT_EQ(Pictures(popup, tuning + "Side/btnSideRight"), "01");
    EXPECT_EQ(level.sides, (std::vector<DriveDirect>{DriveDirect::Right, DriveDirect::Left}));

    EXPECT_EQ(Pictures(popup, tuning + "TiltSensitivity/btnTilt"), "01") << "tilt steering starts off";
    Press(popup, tuning + "TiltSensitivity/btnTilt");
    EXPECT_EQ(Pictures(popup, tuning + "TiltSensitivity/btnTilt"), "10");
    // Loaded afresh each time, so the press has to have stored the choice and not only changed the
    // picture.
    EXPECT_TRUE(ControlPreferences::Load().TiltOn());
    Press(popup, tuning + "TiltSensitivity/btnTilt");
    EXPECT_FALSE(ControlPreferences::Load().TiltOn());
}

TEST_F(SettingsPopupTest, EachTuningSliderTakesItsSettingsRangeAndStoredValue) {
    AddGame();
    // Written before the popup is added, because the sliders take their values on opening. Only
    // this setting is stored, so the other three rows check the values used when nothing has been
    // written: 1, 1 and 0.
    ControlPreferences::Write(ControlSetting::WheelDeadZone, 20);
    pupSetting& popup = AddPopup();
    popup.ActiveTab(2);
    struct Row {
        const char* name;
        float minimum, maximum, value;
    };
    for (const Row& row : {Row{"SteerSensitivity", 0.5f, 1.5f, 1.0f}, Row{"WheelDeadZone", 0, 45, 20},
                           Row{"TiltSensitivity", 0.25f, 2, 1}, Row{"TiltCentre", -60, 60, 0}}) {
        const auto* slider = Part(popup, std::string("Panel/Content/Tuning/") + row.name + "/Slider").GetComponent<engine::Slider>();
        ASSERT_NE(slider, nullptr) << row.name;
        EXPECT_EQ(slider->minValue, row.minimum) << row.name;
        EXPECT_EQ(slider->maxValue, row.maximum) << row.name;
        EXPECT_EQ(slider->GetValue(), row.value) << row.name;
    }
}

}  // namespace
}  // namespace game
