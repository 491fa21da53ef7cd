// The audio module's component registrations.
#include "game/audio/AudioComponents.h"

#include "engine/audio/AudioResources.h"
#include "engine/core/ComponentRegistry.h"
#include "game/audio/AudioController.h"

namespace game {

// Registers the audio resources and then the controller type inside a static local's initializer,
// so later calls find it set and add nothing twice.
void AudioComponents::Register() {
    static const bool registered = [] {
        engine::RegisterAudioResources();
        engine::ComponentRegistry::Get().Add<AudioController>("AudioController");
        return true;
    }();
    (void)registered;
}

}  // namespace game
