// Creating sound sources under a car's holder object.
#include "game/vehicle/Valtro_CreateAudioSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// Removes its object once the given scaled seconds have passed (a one-shot sound's lifetime).
class DestroyAfterSeconds : public engine::Component {
public:
    // Left at 0, the countdown ends on the very first update, so NewAudioSource writes the clip's
    // length straight after adding this component.
    float seconds = 0.0f;
    // Every frame: counts down; at zero the object is destroyed at the end of the frame.
    void Update() override {
        seconds -= engine::Time::DeltaTime();
        if (seconds <= 0.0f) engine::GameObject::Destroy(&GetGameObject());
    }
};

// Looks the holder up by name under the owner and makes it only when the lookup fails, so the
// sounds of one owner share a holder. Nothing caches it: renaming the holder leads to a second one
// at the next sound.
engine::Transform& HolderOf(engine::GameObject& owner) {
    engine::Transform& ownerTransform = owner.GetTransform();
    if (engine::Transform* existing = ownerTransform.Find(Valtro_CreateAudioSource::kHolderName)) return *existing;
    return owner.GetScene().CreateGameObject(Valtro_CreateAudioSource::kHolderName, &ownerTransform)->GetTransform();
}

}  // namespace

engine::AudioSource* Valtro_CreateAudioSource::NewAudioSource(float minDistance, float maxDistance, float volume,
                                                              engine::GameObject& owner, const std::string& name,
                                                              std::shared_ptr<engine::AudioClip> clip, bool loop,
                                                              bool playNow, bool destroyAfterFinished) {
    engine::GameObject* object = owner.GetScene().CreateGameObject(name, &owner.GetTransform());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(playNow);
    source->SetMinDistance(minDistance);
    source->SetMaxDistance(maxDistance);
    source->SetVolume(volume);
    // Length and emptiness are read before the move into SetClip, after which `clip` may be null.
    const float length = clip ? clip->Length() : 0.0f;
    const bool hasClip = clip && !clip->Empty();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->SetDopplerLevel(0.5f);
    // Both distances must be exactly 0 for a flat sound: 0 and 0 give 0, while 0 and 50 give 1.
    source->SetSpatialBlend(minDistance == 0.0f && maxDistance == 0.0f ? 0.0f : 1.0f);
    // Playing waits until clip, loop and blend are set, so the sound starts with its full setup.
    if (playNow) source->Play();
    if (destroyAfterFinished) {
        if (hasClip) {
            // The countdown takes no account of `loop` or `playNow`: a looping 2 second clip also
            // goes after 2 seconds.
            object->AddComponent<DestroyAfterSeconds>()->seconds = length;
        } else {
            engine::GameObject::Destroy(object);
        }
    }
    // The object was created directly under the owner to start at its placement, and only now
    // moves to the holder.
    object->GetTransform().SetParent(&HolderOf(owner), true);
    return source;
}

}  // namespace game
