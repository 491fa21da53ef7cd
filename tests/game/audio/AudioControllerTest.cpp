// The sound player: its two channels at the profile's levels, one effect at a time, music that loops on when
// silent, the pause around full-screen ads, the single instance across scenes, and its clips and named calls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/SplashScene.h"
#include "tests/engine/audio/LoopbackFixture.h"
#include "tests/game/audio/AudioWorld.h"

namespace game {
namespace {

// Stands in for the splash scene's ad controller, a module above this one.
class SilentAdsController : public engine::Component {};

using Clip = AudioController::Clip;

// A sine tone, so what is heard can be told apart by its pitch.
Clip Tone(double hz, double seconds) { return std::make_shared<engine::AudioClip>(engine::test::SineClip(hz, seconds, 0.5)); }

// Takes the interleaved stereo that Listen returns, at the rate the loopback device was opened
// with. A different rate would scale every measured pitch.
double Pitch(const std::vector<float>& sound) { return engine::test::MeasureFrequency(sound, test::AudioWorld::kRate); }
// The tests take a mean level below 1e-4 as silence.
double Level(const std::vector<float>& sound) { return engine::test::MeasureLevel(sound).Mean(); }

class AudioControllerTest : public test::AudioWorld {
protected:
    // Both accessors dereference the channel, so they may be used only once AddAudio has run with
    // a GameController present. Without one the channels stay empty.
    engine::AudioSource& Effects(AudioController& audio) { return *audio.EffectsSource.Get(); }
    engine::AudioSource& Music(AudioController& audio) { return *audio.MusicSource.Get(); }
};

// The profile's two settings, which AddGame writes before the controller starts.
struct Levels {
    float sound;
    float music;
};

class AudioControllerStart : public AudioControllerTest, public ::testing::WithParamInterface<Levels> {};

// AddGame has to come before AddAudio: the controller starts in the frame AddAudio runs, and takes
// its profile from the GameController there.
TEST_P(AudioControllerStart, MakesTwoFlatChannelsOnItsObjectAtTheProfilesLevels) {
    AddGame(GetParam().sound, GetParam().music);
    AudioController& audio = AddAudio();
    ASSERT_TRUE(audio.EffectsSource && audio.MusicSource);
    EXPECT_NE(audio.EffectsSource.Get(), audio.MusicSource.Get());
    const std::vector<engine::AudioSource*> channels = audio.GetGameObject().GetComponents<engine::AudioSource>();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0], audio.EffectsSource.Get()) << "the effects channel is made first";
    // Starting boosts the effects channel only: a sound setting of 1.0 gives 1.75, and 0.0 stays
    // 0.0. The music channel gets its setting unscaled.
    EXPECT_EQ(Effects(audio).GetVolume(), GetParam().sound * 1.75f);
    EXPECT_EQ(Music(audio).GetVolume(), GetParam().music);
    for (engine::AudioSource* channel : channels) {
        EXPECT_EQ(channel->GetSpatialBlend(), 0.0f);
        EXPECT_FALSE(channel->IsPlaying());
    }
    // The pointers are equal, so the controller shares the profile instead of copying it, and a
    // later change to the settings reaches it without a call.
    EXPECT_EQ(audio._player, GameController::Instance()->_player);
}

INSTANTIATE_TEST_SUITE_P(SoundAndMusic, AudioControllerStart, ::testing::Values(Levels{1.0f, 0.5f}, Levels{0.0f, 0.0f}));

TEST_F(AudioControllerTest, OneEffectAtATimeTheLaterCutsTheEarlierOff) {
    AddGame();
    AudioController& audio = AddAudio();
    audio.Play(Tone(440.0, 2.0));
    audio.Play(Tone(1320.0, 2.0));
    // No sound is rendered between the two calls, so the first tone never gets a sample out. A mix
    // of both would also hold 440 Hz.
    EXPECT_NEAR(Pitch(Listen(0.2)), 1320.0, 15.0) << "two effects in one frame: only the second is heard";

    audio.complete = Tone(660.0, 2.0);
    audio.clickSound = Tone(1760.0, 0.3);
    audio.Complete();
    EXPECT_NEAR(Pitch(Listen(0.2)), 660.0, 15.0);
    audio.Click();
    EXPECT_NEAR(Pitch(Listen(0.2)), 1760.0, 15.0);
    (void)Listen(0.2);
    // The click lasts 0.3 s and the two listens after it take 0.4 s, so it is over by now. The 2 s
    // jingle had played only 0.2 s when it was cut off, so it would be heard here if the click had
    // merely covered or paused it.
    EXPECT_LT(Level(Listen(0.3)), 1e-4) << "the cut-off jingle does not come back after the click";
}

// Two paths set the effects volume: SetSoundVolume applies the 1.75 boost, while Play puts back
// the profile's bare sound setting. With sound at 1.0 the channel goes 1.75, then 1.0 on the next
// Play.
TEST_F(AudioControllerTest, EveryEffectStartsAtThePlainSoundLevelSoTheBoostOnlyReachesOneAlreadyPlaying) {
    PlayerModel& profile = AddGame(1.0f);
    AudioController& audio = AddAudio();
    audio.Play(Tone(440.0, 2.0));
    audio.SetSoundVolume(1.0f);
    EXPECT_EQ(Effects(audio).GetVolume(), 1.75f) << "the playing effect is boosted";
    audio.Play(Tone(880.0, 2.0));
    EXPECT_EQ(Effects(audio).GetVolume(), 1.0f);

    // Written straight into the shared profile with no call to the controller, so the next Play
    // has to read the setting afresh.
    profile.sound = 0.0f;
    audio.Play(Tone(880.0, 2.0));
    // Silence comes from a volume of zero, not from skipping the effect, so the channel still
    // counts as playing.
    EXPECT_TRUE(Effects(audio).IsPlaying());
    EXPECT_LT(Level(Listen(0.2)), 1e-4) << "with sound off every effect plays silently";
}

TEST_F(AudioControllerTest, MusicLoopsAndWhenOffKeepsItsPlaceSilently) {
    PlayerModel& profile = AddGame(1.0f, 0.0f);
    AudioController& audio = AddAudio();
    audio.PlayMusic(Tone(330.0, 1.0));
    EXPECT_TRUE(Music(audio).GetLoop());
    EXPECT_EQ(Music(audio).GetVolume(), 0.0f);
    EXPECT_LT(Level(Listen(1.5)), 1e-4);
    EXPECT_TRUE(Music(audio).IsPlaying()) << "a one-second track loops";
    // After 1.5 s of a 1 s track, the position is 0.5 s into the second pass. A track held back
    // while music is off would still be at 0.
    EXPECT_NEAR(Music(audio).GetTime(), 0.5f, 0.02f) << "the track went on while silent";

    profile.music = 0.5f;
    // The factor multiplies the profile's setting as it is at the call: 0.5 * 0.5 = 0.25. Scaling
    // the channel's own volume, still 0, would have left it silent.
    audio.ScaleMusic(0.5f);
    EXPECT_EQ(Music(audio).GetVolume(), 0.25f);
    EXPECT_GT(Level(Listen(0.2)), 0.01);
    audio.StopMusic();
    EXPECT_FALSE(Music(audio).IsPlaying());
}

class AudioControllerAd : public AudioControllerTest, public ::testing::WithParamInterface<bool> {};

// A full-screen ad pauses everything (the music only when asked); closing it resumes each channel where it was.
TEST_P(AudioControllerAd, PausesForAnAdAndResumesWhereItWas) {
    // True when the ad silences the music as well, false when the music plays on under it.
    const bool withMusic = GetParam();
    AddGame(1.0f, 0.5f);
    AudioController& audio = AddAudio();
    std::vector<bool> carPaused;
    // Declared after the vector its callback writes to, so it is destroyed first and the callback
    // never outlives its target.
    engine::Subscription car(AudioController::CarSoundPaused, [&](bool paused) { carPaused.push_back(paused); });
    audio.PlayMusic(Tone(330.0, 5.0));
    audio.Play(Tone(880.0, 5.0));
    (void)Listen(0.5);

    audio.PauseAllSound(withMusic);
    // Both positions are noted before anything more is rendered, so they mark where each channel
    // was paused.
    const float effectAt = Effects(audio).GetTime();
    const float musicAt = Music(audio).GetTime();
    EXPECT_EQ(Effects(audio).GetVolume(), 0.0f);
    EXPECT_FALSE(Effects(audio).IsPlaying());
    EXPECT_EQ(Music(audio).IsPlaying(), !withMusic);
    // Music left running keeps its 0.5 level; a pause that includes it both stops it and sets its
    // volume to zero.
    EXPECT_EQ(Music(audio).GetVolume(), withMusic ? 0.0f : 0.5f);
    const std::vector<float> duringAd = Listen(0.5);
    if (withMusic) {
        EXPECT_LT(Level(duringAd), 1e-4);
    } else {
        EXPECT_NEAR(Pitch(duringAd), 330.0, 10.0) << "only the music goes on";
    }
    // Half a second was rendered since the pause, so an effect merely muted would have moved on by
    // 0.5 s.
    EXPECT_NEAR(Effects(audio).GetTime(), effectAt, 1e-3f);
    // The car is told in both variants, whether or not the music is paused.
    EXPECT_EQ(carPaused, std::vector<bool>{true});

    audio.ResumeSound();
    // The effect comes back at the plain sound level it was started with, not at the boosted 1.75.
    EXPECT_EQ(Effects(audio).GetVolume(), 1.0f);
    EXPECT_EQ(Music(audio).GetVolume(), 0.5f);
    EXPECT_TRUE(Effects(audio).IsPlaying());
    EXPECT_TRUE(Music(audio).IsPlaying());
    (void)Listen(0.25);
    EXPECT_NEAR(Effects(audio).GetTime(), effectAt + 0.25f, 0.02f) << "the effect goes on where it was";
    // Music that was not paused has also played through the ad, so it is well past this mark and
    // only the paused case can be compared.
    if (withMusic) {
        EXPECT_NEAR(Music(audio).GetTime(), musicAt + 0.25f, 0.02f);
    }
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(carPaused, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(MusicToo, AudioControllerAd, ::testing::Bool());

TEST_F(AudioControllerTest, ASecondControllerDestroysItselfAndTheFirstPlaysOnAcrossScenes) {
    AddGame();
    AudioController& first = AddAudio();
    first.PlayMusic(first.bgMainMenu);
    // The test world registers this scene empty, so nothing in it makes an AudioController of its
    // own.
    engine->GetSceneManager().LoadSceneAsync(LocalConfig::sceneName[2]);
    engine->RunFrames(1);
    ASSERT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), LocalConfig::sceneName[2]);
    engine::GameObject* second = engine::Resources::Instantiate("Audio/AudioController");
    ASSERT_NE(second, nullptr);
    engine->RunFrames(2);

    EXPECT_EQ(AudioController::Instance(), &first);
    // The first controller lives in the persistent scene and is not counted here, so zero means
    // that the second one is gone.
    EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->FindObjectsOfType<AudioController>(true).size(), 0u);
    EXPECT_EQ(&first.GetScene(), &engine->GetSceneManager().GetPersistentScene());
    EXPECT_TRUE(Music(first).IsPlaying()) << "the music carries on until the next scene plays its own";
    EXPECT_EQ(first.GetGameObject().GetComponents<engine::AudioSource>().size(), 2u);
}

TEST_F(AudioControllerTest, EachNamedCallPlaysItsOwnClipAndTheTwoMusicCallsLoop) {
    AddGame();
    AudioController& audio = AddAudio();
    // Pairs the name a call is looked up by with a pointer to the clip member it must play. The
    // clip is read from the controller at each check.
    const struct {
        const char* name;
        Clip AudioController::*clip;
    } effects[] = {
        {"Click", &AudioController::clickSound},     {"EngineStart", &AudioController::engineStart},
        {"BlastSound", &AudioController::blastSound}, {"GearSound", &AudioController::gearSound},
        {"ReserveSound", &AudioController::reserveSound}, {"CoinSound", &AudioController::coinSound},
        {"AlertBuzzer", &AudioController::alertBuzzer}, {"CarHit", &AudioController::carHit},
        {"RayAlarm", &AudioController::rayAlram},      {"TrafficSound", &AudioController::trafficSound},
        {"EngineOn", &AudioController::engineOn},      {"Complete", &AudioController::complete},
        {"GarageStart", &AudioController::garageStart}, {"CounterTick", &AudioController::counterTick},
        {"OpenCard", &AudioController::openCard},      {"GameOver", &AudioController::gameOver},
        {"Park", &AudioController::park},
    };
    for (const auto& entry : effects) {
        const std::function<void()>* call = audio.FindInvokable(entry.name);
        ASSERT_NE(call, nullptr) << entry.name;
        (*call)();
        // Checked after each call, because the next one replaces the clip on the same channel.
        EXPECT_EQ(Effects(audio).GetClip(), audio.*entry.clip) << entry.name;
        EXPECT_TRUE(Effects(audio).IsPlaying()) << entry.name;
    }
    // Has to come before the loop below, which starts the music.
    EXPECT_FALSE(Music(audio).IsPlaying()) << "effects never reach the music channel";
    for (const auto& [name, clip] : {std::pair{"MusicMainMenu", audio.bgMainMenu}, std::pair{"MusicMainGame", audio.bgMainGame}}) {
        (*audio.FindInvokable(name))();
        EXPECT_EQ(Music(audio).GetClip(), clip) << name;
        EXPECT_TRUE(Music(audio).GetLoop()) << name;
    }
}

TEST_F(AudioControllerTest, ThePrefabGivesEveryClipASoundTheBuildMade) {
    AddGame();
    AudioController& audio = AddAudio();
    for (const Clip* clip : {&audio.bgMainMenu, &audio.bgMainGame, &audio.clickSound, &audio.complete,
                             &audio.garageStart, &audio.engineStart, &audio.blastSound, &audio.gearSound,
                             &audio.reserveSound, &audio.trafficSound, &audio.counterTick, &audio.openCard,
                             &audio.gameOver, &audio.park, &audio.coinSound, &audio.alertBuzzer, &audio.carHit,
                             &audio.rayAlram, &audio.engineOn}) {
        // Fatal, because the next line dereferences the clip.
        ASSERT_NE(*clip, nullptr);
        EXPECT_GT((*clip)->Length(), 0.02f) << (*clip)->Name();
    }
    EXPECT_GT(audio.bgMainMenu->Length(), 10.0f);
    EXPECT_NE(audio.bgMainMenu, audio.bgMainGame);
}

TEST_F(AudioControllerTest, AnUnsetClipPlaysNothing) {
    AddGame();
    AudioController& audio = AddAudio();
    // Cleared after AddAudio, since the prefab fills the clips when it is instantiated.
    audio.clickSound = nullptr;
    audio.bgMainGame = nullptr;
    audio.Click();
    audio.MusicMainGame();
    EXPECT_FALSE(Effects(audio).IsPlaying());
    EXPECT_FALSE(Music(audio).IsPlaying());
    EXPECT_LT(Level(Listen(0.2)), 1e-4);
}

TEST_F(AudioControllerTest, StartingWithoutTheGameControllerIsRefusedAndLeavesEveryCallHarmless) {
    // Must exist before AddAudio, as the refusal is raised while the controller starts.
    engine::AssertCapture capture;
    AudioController& audio = AddAudio();
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_FALSE(audio.EffectsSource || audio.MusicSource);
    std::vector<bool> carPaused;
    engine::Subscription car(AudioController::CarSoundPaused, [&](bool paused) { carPaused.push_back(paused); });
    audio.Click();
    audio.MusicMainMenu();
    audio.SetSoundVolume(1.0f);
    audio.ScaleMusic(0.5f);
    audio.PauseAllSound(true);
    audio.ResumeSound();
    EXPECT_EQ(audio.GetGameObject().GetComponents<engine::AudioSource>().size(), 0u);
    // The car's events do not depend on the channels: pause and resume raise one each even here,
    // and the calls before them raise none.
    EXPECT_EQ(carPaused, (std::vector<bool>{true, false})) << "a car paused for the ad is resumed after it";
}

// The start-up scene makes the controller after the bootstrap has the profile; it then lives on into the garage.
TEST_F(AudioControllerTest, TheStartUpSceneMakesItWithTheRunsProfileAndItReachesTheGarage) {
    // The splash scene also holds the outside services' start-up and an ad controller, which this test leaves
    // silent.
    AnalyticsComponents::Register();
    // Registered under the name by which the splash scene asks for its ad controller, before that
    // scene is loaded.
    engine::ComponentRegistry::Get().Add<SilentAdsController>("AdsController");
    // SetUp registers only the scenes at indices 1 and 2; the one at index 0 comes from here.
    // AddGame is not called, since the scene brings its own GameController.
    SplashScene::Register(engine->GetSceneManager());
    ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow(LocalConfig::sceneName[0]));
    engine->RunFrames(1, 0.25f);
    AudioController* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(audio->_player, GameController::Instance()->_player);
    ASSERT_TRUE(audio->EffectsSource);
    EXPECT_EQ(audio->EffectsSource->GetVolume(), audio->_player->sound * 1.75f);

    // Sixteen frames of 0.25 s give the splash scene four more seconds to move on to the garage.
    engine->RunFrames(16, 0.25f);
    ASSERT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), LocalConfig::sceneName[1]);
    EXPECT_EQ(AudioController::Instance(), audio);
}

}  // namespace
}  // namespace game
