// The sound player's channels and named clips.
#include "game/audio/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"

namespace game {

namespace {

// The effects channel plays louder than the profile's level between a settings change and the next effect.
constexpr float kSoundBoost = 1.75f;

// Every named operation, for the by-name calls scenes bind.
struct NamedSound {
    const char* name;
    // Takes no arguments and returns nothing, so operations with a parameter, such as ScaleMusic
    // or PauseAllSound, cannot be listed here.
    void (AudioController::*play)();
};
// The strings are what bindings look up, so renaming a method leaves them valid, while changing a
// string breaks the bindings that use it. A new operation needs a row here to be callable by name.
constexpr NamedSound kNamedSounds[] = {
    {"MusicMainMenu", &AudioController::MusicMainMenu}, {"MusicMainGame", &AudioController::MusicMainGame},
    {"Click", &AudioController::Click},                 {"EngineStart", &AudioController::EngineStart},
    {"BlastSound", &AudioController::BlastSound},       {"GearSound", &AudioController::GearSound},
    {"ReserveSound", &AudioController::ReserveSound},   {"CoinSound", &AudioController::CoinSound},
    {"AlertBuzzer", &AudioController::AlertBuzzer},     {"CarHit", &AudioController::CarHit},
    {"RayAlarm", &AudioController::RayAlarm},           {"TrafficSound", &AudioController::TrafficSound},
    {"EngineOn", &AudioController::EngineOn},           {"Complete", &AudioController::Complete},
    {"GarageStart", &AudioController::GarageStart},     {"CounterTick", &AudioController::CounterTick},
    {"OpenCard", &AudioController::OpenCard},           {"GameOver", &AudioController::GameOver},
    {"Park", &AudioController::Park},
};

}  // namespace

AudioController::AudioController() {
    for (const NamedSound& sound : kNamedSounds) {
        // The member pointer is copied into the callback, which runs the method on this very
        // object.
        RegisterInvokable(sound.name, [this, play = sound.play] { (this->*play)(); });
    }
}

// The strings are the keys the scene's clips are stored under. The channels and the profile are
// left out because Start fills them in.
void AudioController::DescribeFields(engine::FieldList<AudioController>& fields) {
    fields.Field("bgMainMenu", &AudioController::bgMainMenu)
        .Field("bgMainGame", &AudioController::bgMainGame)
        .Field("clickSound", &AudioController::clickSound)
        .Field("complete", &AudioController::complete)
        .Field("garageStart", &AudioController::garageStart)
        .Field("engineStart", &AudioController::engineStart)
        .Field("blastSound", &AudioController::blastSound)
        .Field("gearSound", &AudioController::gearSound)
        .Field("reserveSound", &AudioController::reserveSound)
        .Field("trafficSound", &AudioController::trafficSound)
        .Field("counterTick", &AudioController::counterTick)
        .Field("openCard", &AudioController::openCard)
        .Field("gameOver", &AudioController::gameOver)
        .Field("park", &AudioController::park)
        .Field("coinSound", &AudioController::coinSound)
        .Field("alertBuzzer", &AudioController::alertBuzzer)
        .Field("carHit", &AudioController::carHit)
        .Field("rayAlram", &AudioController::rayAlram)
        .Field("engineOn", &AudioController::engineOn);
}

void AudioController::Awake() {
    if (!ClaimInstance(this)) {
        // Returning here keeps a duplicate from also being marked to survive scene changes.
        engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void AudioController::Start() {
    // A second copy is destroyed at the end of its first frame but would still get Start.
    if (Instance() != this) return;
    const GameController* bootstrap = GameController::Instance();
    // On failure the channels stay empty and the profile null, so later play and volume calls do
    // nothing.
    if (!VELMORA_ASSERT(bootstrap && bootstrap->_player, "the AudioController starts after the GameController")) return;
    // Set before the channels are made: Play, PlayMusic and ResumeSound check only their channel
    // before they read the profile.
    _player = bootstrap->_player;
    EffectsSource = NewChannel();
    MusicSource = NewChannel();
    SetMusicVolume(_player->music);
    SetSoundVolume(_player->sound);
}

void AudioController::OnDestroy() { ReleaseInstance(this); }

engine::AudioSource* AudioController::NewChannel() {
    auto* channel = GetGameObject().AddComponent<engine::AudioSource>();
    // Flat and started only by this controller.
    channel->SetPlayOnAwake(false);
    channel->SetSpatialBlend(0.0f);
    return channel;
}

void AudioController::SetMusicVolume(float volume) {
    // Changes the channel only, not the profile, so the next PlayMusic or ResumeSound replaces
    // this level.
    if (engine::AudioSource* music = MusicSource.Get()) music->SetVolume(volume);
}

void AudioController::SetSoundVolume(float volume) {
    // A level of 0.4 gives 0.4 × 1.75 = 0.7 here, and the next Play puts the channel at 0.4.
    if (engine::AudioSource* effects = EffectsSource.Get()) effects->SetVolume(volume * kSoundBoost);
}

void AudioController::Play(const Clip& clip) {
    engine::AudioSource* effects = EffectsSource.Get();
    // Checked before the channel is touched, so a missing or empty clip leaves the current effect
    // playing.
    if (!effects || !clip || clip->Empty()) return;
    effects->SetClip(clip);
    // Read from the profile at each call, which also lifts the zero volume PauseAllSound leaves
    // behind.
    effects->SetVolume(_player->sound);
    effects->Play();
}

void AudioController::PlayMusic(const Clip& clip) {
    engine::AudioSource* music = MusicSource.Get();
    if (!music || !clip || clip->Empty()) return;
    music->SetClip(clip);
    music->SetLoop(true);
    // Drops a scale set earlier by ScaleMusic, so a caller that wants quieter music scales it
    // after starting the track.
    music->SetVolume(_player->music);
    music->Play();
}

void AudioController::ScaleMusic(float scale) {
    // Scales the profile's level and not the channel's current one, so repeated calls don't
    // compound: with music at 0.8, a scale of 0.5 gives 0.4 however often it is called. The scale
    // itself is not stored.
    if (_player) SetMusicVolume(_player->music * scale);
}

void AudioController::StopSound() {
    if (engine::AudioSource* effects = EffectsSource.Get()) effects->Stop();
}

void AudioController::StopMusic() {
    if (engine::AudioSource* music = MusicSource.Get()) music->Stop();
}

void AudioController::PauseAllSound(bool bg) {
    if (engine::AudioSource* effects = EffectsSource.Get()) {
        effects->SetVolume(0.0f);
        effects->Pause();
    }
    // With `bg` false the music channel keeps both its volume and its playback.
    if (engine::AudioSource* music = MusicSource.Get(); music && bg) {
        music->SetVolume(0.0f);
        music->Pause();
    }
    // Raised whether or not the channels exist, and again on a repeated call, so listeners must
    // accept the same value twice.
    CarSoundPaused.Raise(true);
}

void AudioController::ResumeSound() {
    // The channels exist only once the profile was taken.
    if (engine::AudioSource* effects = EffectsSource.Get()) {
        effects->SetVolume(_player->sound);
        effects->UnPause();
    }
    // Runs even if the pause left the music alone; its volume then still returns to the profile's
    // level, undoing any ScaleMusic.
    if (engine::AudioSource* music = MusicSource.Get()) {
        music->SetVolume(_player->music);
        music->UnPause();
    }
    CarSoundPaused.Raise(false);
}

void AudioController::MusicMainMenu() { PlayMusic(bgMainMenu); }
// Both tracks share the music channel, so switching needs no StopMusic first.
void AudioController::MusicMainGame() { PlayMusic(bgMainGame); }
// This and the effects below share one channel, so a CoinSound during GameOver cuts it short.
void AudioController::Click() { Play(clickSound); }
void AudioController::EngineStart() { Play(engineStart); }
void AudioController::BlastSound() { Play(blastSound); }
void AudioController::GearSound() { Play(gearSound); }
void AudioController::ReserveSound() { Play(reserveSound); }
void AudioController::CoinSound() { Play(coinSound); }
void AudioController::AlertBuzzer() { Play(alertBuzzer); }
void AudioController::CarHit() { Play(carHit); }
// The field and its scene key are spelled `rayAlram`, while the method and its bound name are
// `RayAlarm`; each string has to keep matching the scene data that uses it.
void AudioController::RayAlarm() { Play(rayAlram); }
void AudioController::TrafficSound() { Play(trafficSound); }
void AudioController::EngineOn() { Play(engineOn); }
void AudioController::Complete() { Play(complete); }
void AudioController::GarageStart() { Play(garageStart); }
void AudioController::CounterTick() { Play(counterTick); }
void AudioController::OpenCard() { Play(openCard); }
void AudioController::GameOver() { Play(gameOver); }
void AudioController::Park() { Play(park); }

}  // namespace game
