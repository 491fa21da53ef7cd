// Registers the audio module's component types under the names scene files use.
#pragma once

namespace game {

class AudioComponents {
public:
    // "AudioController", with the clip loader its fields need. Registers once per process. SplashScene's file
    // holds the controller, so the application registers this before any scene loads.
    static void Register();
};

}  // namespace game
