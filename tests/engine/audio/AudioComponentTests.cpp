// The audio components in a running scene: prefab fields, following objects, Doppler from motion, enabling,
// listeners, the clip loader's folders and the silent output in step with frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LoopbackFixture.h"
#include "engine/audio/AlListener.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/TempDirectory.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A scene with a data root holding Sounds/Tone (a one-second 440 Hz tone), without a device; tests open one.
class AudioComponentTest : public ::testing::Test {
protected:
    // The tone and both roots are in place before the engine and scene exist, so a test can load
    // Sounds/Tone at once. Loading the scene immediately also gives ActiveScene something to
    // return without running a frame.
    void SetUp() override {
        AlListener::Reset();
        fs::create_directories(root / "data" / "Sounds");
        fs::create_directories(root / "generated" / "Sounds");
        WriteTone(root / "data" / "Sounds" / "Tone.wav", kTestRate);
        Resources::SetDataRoot(root / "data");
        // The generated root is shared by the whole process, so TearDown puts this value back for
        // later tests.
        previousGenerated = Resources::GetGeneratedDataRoot();
        Resources::SetGeneratedDataRoot(root / "generated");
        RegisterAudioResources();
        engine = std::make_unique<Engine>();
        engine->GetSceneManager().Register("AudioTest", 0, [](Scene&) {});
        engine->GetSceneManager().LoadSceneNow("AudioTest");
    }
    void TearDown() override {
        device.reset();
        engine.reset();
        // Without this, a later test asking for Sounds/Tone could be given the clip cached from
        // this test's folder. It comes after the engine and its components are gone.
        Resources::ClearCache();
        Resources::SetGeneratedDataRoot(previousGenerated);
        AlListener::Reset();
    }

    static void WriteTone(const fs::path& path, int rate) {
        const AudioClip tone = SineClip(440.0, 1.0, 0.25, rate);
        // ASSERT only returns from this helper; the calling test runs on and is marked as failed.
        // OpenLoopback behaves the same way.
        ASSERT_TRUE(WriteWavFile(path.string(), 1, rate, tone.Samples()));
    }
    void WritePrefab(const std::string& path, const std::string& json) {
        std::ofstream(root / "data" / (path + ".json")) << json;
    }
    Scene& ActiveScene() { return *SceneManager::Get().GetActiveScene(); }
    void OpenLoopback() {
        device = AudioDevice::OpenLoopback(kTestRate);
        ASSERT_NE(device, nullptr);
    }
    // One frame of the game, then that frame's worth of sound.
    std::vector<float> Frame() {
        // The game moves first and the sound is rendered after it, so the samples reflect this
        // frame's positions. A sixtieth of a second is rendered to match the game's step.
        // OpenLoopback must have been called, as the device is null until then.
        engine->RunFrames(1);
        return device->Render(kTestRate / 60);
    }
    StereoLevel LevelOverFrames(int frames) {
        std::vector<float> all;
        for (int i = 0; i < frames; ++i) {
            // Frames are joined and measured as one stretch, so the level covers the whole time
            // rather than an average of short pieces.
            std::vector<float> one = Frame();
            all.insert(all.end(), one.begin(), one.end());
        }
        return MeasureLevel(all);
    }
    // A looping tone playing on its own object; tests place it.
    AudioSource* AddSource(const std::string& name, bool positional) {
        GameObject* object = ActiveScene().CreateGameObject(name);
        // The component is added before it has a clip, so the tone is started by the explicit Play
        // at the end and does not depend on playOnAwake.
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(Resources::Load<AudioClip>("Sounds/Tone"));
        source->SetLoop(true);
        // Tests that compare ears place the source within this distance, so the level changes with
        // direction and not with range.
        source->SetMinDistance(10.0f);
        source->SetSpatialBlend(positional ? 1.0f : 0.0f);
        source->Play();
        return source;
    }

    testsupport::TempDirectory temp{"velmora-audio-components"};
    const fs::path& root = temp.Path();
    fs::path previousGenerated;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioDevice> device;
};

TEST_F(AudioComponentTest, PrefabSourceTakesItsFieldsAndPlaysOnAwake) {
    OpenLoopback();
    WritePrefab("Horn", R"({"name": "Horn", "position": [5, 0, 0], "components": [{"type": "AudioSource",
        "clip": "Sounds/Tone", "volume": 1.5, "pitch": 1.25, "loop": true, "minDistance": 10, "maxDistance": 50,
        "rolloff": 1, "dopplerLevel": 0.5, "spatialBlend": 1}]})");
    // The prefab leaves out playOnAwake to test its default, and the source is checked as playing
    // before any frame has run.
    GameObject* horn = Resources::Instantiate("Horn");
    ASSERT_NE(horn, nullptr);
    AudioSource* source = horn->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->GetClip(), nullptr);
    EXPECT_EQ(source->GetClip()->Name(), "Tone");
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.5f);
    EXPECT_TRUE(source->GetLoop());
    EXPECT_FLOAT_EQ(source->GetMaxDistance(), 50.0f);
    EXPECT_EQ(source->GetRolloff(), AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(source->GetDopplerLevel(), 0.5f);
    EXPECT_TRUE(source->IsPlaying()) << "playOnAwake is on by default";

    (void)Frame();
    // The frame before this is thrown away to keep the start of the sound out of the measurement.
    // Thirty frames then give half a second.
    std::vector<float> heard;
    for (int i = 0; i < 30; ++i) {
        std::vector<float> one = Frame();
        heard.insert(heard.end(), one.begin(), one.end());
    }
    const StereoLevel level = MeasureLevel(heard);
    EXPECT_GT(level.right, 2.0 * level.left) << "placed at the object, to the listener's right";
    // Measured on channel 1, the right and louder one. Pitch 1.25 gives 550 Hz; the object stands
    // still, so its Doppler level adds nothing.
    EXPECT_NEAR(MeasureFrequency(heard, kTestRate, 1), 440.0 * 1.25, 3.0);
}

TEST_F(AudioComponentTest, SourceAndListenerFollowTheirObjects) {
    OpenLoopback();
    AudioSource* source = AddSource("Engine", true);
    GameObject* camera = ActiveScene().CreateGameObject("Main Camera");
    camera->AddComponent<AudioListener>();
    Transform& at = source->GetGameObject().GetTransform();

    // A new position reaches the sound when a frame runs, so each move in this test is followed by
    // one discarded frame before the level is measured.
    at.SetPosition({5.0f, 0.0f, 0.0f});
    (void)Frame();
    StereoLevel level = LevelOverFrames(10);
    EXPECT_GT(level.right, 2.0 * level.left);

    at.SetPosition({-5.0f, 0.0f, 0.0f});
    (void)Frame();
    level = LevelOverFrames(10);
    EXPECT_GT(level.left, 2.0 * level.right) << "the sound moved with its object";

    // The camera turns round: what was on its left is now on its right.
    camera->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    (void)Frame();
    // Turned by 180 degrees, the camera faces -Z and its right is -X, the side where the source
    // still is.
    level = LevelOverFrames(10);
    EXPECT_GT(level.right, 2.0 * level.left) << "the ears turned with the camera";

    // Moving the camera next to the source centres it.
    camera->GetTransform().SetPosition({-5.0f, 0.0f, -5.0f});
    (void)Frame();
    level = LevelOverFrames(10);
    // The camera still faces -Z, so the source 5 m towards +Z is straight behind it. Directly
    // behind is as centred as directly ahead.
    EXPECT_NEAR(level.left, level.right, 0.02 * level.Mean());
}

TEST_F(AudioComponentTest, MotionBetweenFramesGivesTheDopplerShift) {
    OpenLoopback();
    AudioSource* source = AddSource("Car", true);
    GameObject* camera = ActiveScene().CreateGameObject("Main Camera");
    camera->AddComponent<AudioListener>();
    Transform& car = source->GetGameObject().GetTransform();
    // 34.33 m/s towards the listener: a tenth of the speed of sound.
    const float step = 34.33f / 60.0f;
    // Far enough away that the five steps, about 2.9 m together, keep the car in front of the
    // listener.
    car.SetPosition({0.0f, 0.0f, 100.0f});
    for (int i = 0; i < 5; ++i) {
        // No velocity is set anywhere: it has to come from the change of position over the frame
        // time, 0.572 m in 1/60 s. Running several frames leaves the jump to the starting point
        // behind.
        car.SetPosition(car.GetPosition() - glm::vec3(0.0f, 0.0f, step));
        engine->RunFrames(1);
    }
    EXPECT_NEAR(source->GetAlSource().EffectivePitch(), 1.0f / 0.9f, 1e-3f);

    // Standing still again, no shift; the camera now flies away from it.
    engine->RunFrames(1);
    // One frame without movement is enough to bring the velocity back to zero.
    EXPECT_NEAR(source->GetAlSource().EffectivePitch(), 1.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        camera->GetTransform().SetPosition(camera->GetTransform().GetPosition() - glm::vec3(0.0f, 0.0f, step));
        engine->RunFrames(1);
    }
    // A listener moving away gives 1 - 0.1 = 0.9, while a source moving away would give 1/1.1 =
    // 0.909. The tolerance tells them apart.
    EXPECT_NEAR(source->GetAlSource().EffectivePitch(), 0.9f, 1e-3f);

    // Time stands still: no motion is heard however the object jumps.
    engine->GetTime().timeScale = 0.0f;
    // A jump of about 47 m in one frame. With the time scale at zero there is no elapsed time to
    // divide it by, and the result must be no motion rather than a huge or undefined speed.
    car.SetPosition({0.0f, 0.0f, 50.0f});
    engine->RunFrames(1);
    EXPECT_NEAR(source->GetAlSource().EffectivePitch(), 1.0f, 1e-4f);
}

TEST_F(AudioComponentTest, DisablingStopsAndPlayOnAwakeDecidesWhatEnablingDoes) {
    OpenLoopback();
    AudioSource* automatic = AddSource("Automatic", false);
    GameObject* holder = ActiveScene().CreateGameObject("Holder");
    // The object is made inactive first, so the component isn't enabled before playOnAwake is
    // turned off. Activating the object below is then the moment that decides.
    holder->SetActive(false);
    auto* manual = holder->AddComponent<AudioSource>();
    manual->SetPlayOnAwake(false);
    manual->SetClip(Resources::Load<AudioClip>("Sounds/Tone"));
    holder->SetActive(true);
    EXPECT_FALSE(manual->IsPlaying());
    manual->Play();
    EXPECT_TRUE(manual->IsPlaying());

    automatic->Play();
    // Two ways of disabling are covered: the whole object here, the single component on the next
    // line. Both must stop the sound.
    automatic->GetGameObject().SetActive(false);
    manual->SetEnabled(false);
    EXPECT_FALSE(automatic->IsPlaying());
    EXPECT_FALSE(manual->IsPlaying());
    (void)Frame();
    EXPECT_LT(LevelOverFrames(5).Mean(), 1e-4);

    automatic->GetGameObject().SetActive(true);
    manual->SetEnabled(true);
    EXPECT_TRUE(automatic->IsPlaying()) << "playOnAwake plays again when enabled again";
    // Enabling does not bring back what was playing before: this source was playing when disabled,
    // yet stays silent because its playOnAwake is off.
    EXPECT_FALSE(manual->IsPlaying());
}

TEST_F(AudioComponentTest, TheLastEnabledListenerIsHeardAndASecondOneIsLogged) {
    // No device is opened in this test; the listener's state is kept and can be read without one.
    GameObject* first = ActiveScene().CreateGameObject("Main Camera");
    first->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    auto* firstListener = first->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::GetActive(), firstListener);

    // Starts after the first listener exists, so the one expected line belongs to adding the
    // second.
    LogCapture log;
    GameObject* second = ActiveScene().CreateGameObject("Reverse Camera");
    second->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    auto* secondListener = second->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::GetActive(), secondListener);
    EXPECT_EQ(log.Count("two audio listeners"), 1) << log.Text();
    engine->RunFrames(1);
    // The two cameras stand at x = 1 and x = 2, so the value shows which of them moved the ears.
    EXPECT_FLOAT_EQ(AlListener::State().position.x, 2.0f);

    second->SetActive(false);
    // The first listener is still enabled but does not take over; no listener is active until one
    // is enabled again.
    EXPECT_EQ(AudioListener::GetActive(), nullptr);
    first->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(AlListener::State().position.x, 2.0f) << "a listener that is not heard does not move the ears";
}

TEST_F(AudioComponentTest, ClipResourcesComeFromTheDataRootThenTheGeneratedFolder) {
    // The sample rate marks where a clip came from: 22050 Hz for the generated folder, kTestRate
    // for the data root. Tone exists in both, Made only here.
    WriteTone(root / "generated" / "Sounds" / "Made.wav", 22050);
    WriteTone(root / "generated" / "Sounds" / "Tone.wav", 22050);
    const auto made = Resources::Load<AudioClip>("Sounds/Made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->SampleRate(), 22050);
    const auto tone = Resources::Load<AudioClip>("Sounds/Tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->SampleRate(), kTestRate) << "the data root wins over generated sounds";
    // Compares pointers, so it fails if a second load made an equal but separate clip.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Tone"), tone) << "loaded once, shared";

    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Absent"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("../Sounds/Tone"), nullptr);
    std::ofstream(root / "data" / "Sounds" / "Broken.ogg") << "OggS and then nothing that decodes";
    // AudioClip::LoadFile gives an empty clip for a bad file, but as a resource the failure comes
    // back as null, the same as a missing sound.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("'Sounds/Absent'")) << log.Text();
    EXPECT_TRUE(log.Contains("cannot load sound")) << log.Text();
}

TEST_F(AudioComponentTest, AudioSystemPlaysTheSilentOutputInStepWithFrames) {
    // With both real outputs turned off the system falls back to the silent one, so the test needs
    // no sound hardware.
    AudioDeviceOptions silent;
    silent.systemOutput = false;
    silent.sdlOutput = false;
    // The system opens its own device, so the fixture's stays null and Frame() must not be used
    // here. As a local it is destroyed before TearDown resets the engine it refers to.
    AudioSystem audio(*engine, silent);
    ASSERT_NE(audio.GetDevice(), nullptr);
    EXPECT_EQ(audio.GetDevice()->Output(), AudioOutput::Silent);
    AudioSource* source = AddSource("Jingle", false);
    // Looping is turned off so that the one-second clip can end, which the last check needs.
    source->SetLoop(false);
    engine->RunFrames(30);
    // Running frames is all that moves the sound on: 30 frames at 60 a second are 0.5 s.
    EXPECT_NEAR(source->GetTime(), 0.5, 0.03);
    // Sound goes on while the game's time is stopped (an ad pauses sound itself when it wants silence).
    engine->GetTime().timeScale = 0.0f;
    engine->RunFrames(15);
    // The 15 frames with game time stopped still add 0.25 s of sound.
    EXPECT_NEAR(source->GetTime(), 0.75, 0.03);
    // Another 20 frames are 0.33 s, which brings the total to about 1.08 s and past the end of the
    // clip.
    engine->RunFrames(20);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace engine::test
