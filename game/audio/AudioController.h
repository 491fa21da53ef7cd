// The game's one sound player: an effects channel that plays one short clip at a time and a music channel that
// loops one track, at the profile's sound and music levels. It lives from the first scene to the end of the run.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class AudioSource;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

struct PlayerModel;

class AudioController : public engine::Component, public engine::SingleInstance<AudioController> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // Raised with true by PauseAllSound and false by ResumeSound, on the main thread: the car (a module above
    // this one) pauses and resumes its engine sound together with these channels.
    static inline engine::Event<bool> CarSoundPaused;

    // The channels, made on this object before the first frame; empty until then.
    engine::Ref<engine::AudioSource> EffectsSource;
    engine::Ref<engine::AudioSource> MusicSource;

    // Clips by resource path, set in the scene; one left unset plays nothing.
    Clip bgMainMenu;
    Clip bgMainGame;
    Clip clickSound;
    Clip complete;
    Clip garageStart;
    Clip engineStart;
    Clip blastSound;
    Clip gearSound;
    Clip reserveSound;
    Clip trafficSound;
    Clip counterTick;
    Clip openCard;
    Clip gameOver;
    Clip park;
    Clip coinSound;
    Clip alertBuzzer;
    Clip carHit;
    Clip rayAlram;
    Clip engineOn;

    // GameController's profile, taken before the first frame.
    std::shared_ptr<PlayerModel> _player;

    // The named operations are also invokable by name, so scenes can bind them to buttons and animation events.
    AudioController();
    static void DescribeFields(engine::FieldList<AudioController>& fields);

    // Claims the instance (a second copy destroys its object) and survives scene changes.
    void Awake() override;
    // Takes the profile (GameController must exist and have started), makes the effects and then the music
    // channel, and sets their volumes from the profile.
    void Start() override;
    void OnDestroy() override;

    void SetMusicVolume(float volume);
    // The effects volume is sound × 1.75; the next Play sets it back to the plain sound level, so the boost only
    // reaches a clip that is playing when the level changes.
    void SetSoundVolume(float volume);
    // Cuts off the effect that is playing and starts this one at the profile's sound level.
    void Play(const Clip& clip);
    // Loops the clip on the music channel at the profile's music level, replacing the track.
    void PlayMusic(const Clip& clip);
    // Music volume = the profile's music level × scale.
    void ScaleMusic(float scale);
    void StopSound();
    void StopMusic();
    // Silences and pauses the effects, and with `bg` the music too; the car pauses its engine sound.
    void PauseAllSound(bool bg);
    // Both channels go on where they were, at the profile's levels; the car resumes its engine sound.
    void ResumeSound();

    void MusicMainMenu();
    void MusicMainGame();
    void Click();
    void EngineStart();
    void BlastSound();
    void GearSound();
    void ReserveSound();
    void CoinSound();
    void AlertBuzzer();
    void CarHit();
    void RayAlarm();
    void TrafficSound();
    void EngineOn();
    void Complete();
    void GarageStart();
    void CounterTick();
    void OpenCard();
    void GameOver();
    void Park();

private:
    engine::AudioSource* NewChannel();
};

}  // namespace game
