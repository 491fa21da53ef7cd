// --replay last|FILE: plays a recording of the --level in the level's replay view as soon as the level is laid
// out ("last": the level's newest recording in the user data folder).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace engine {
class Engine;
}

namespace game::replay {
struct AttemptRecording;
}

namespace app {

class ReplayRun {
public:
    explicit ReplayRun(std::string request) : asked(std::move(request)) {}

    [[nodiscard]] bool IsAsked() const { return !asked.empty(); }
    // After the run's start (the user data folder is set): reads the recording; the reason, in one line, when
    // there is none to play or it is of another level.
    [[nodiscard]] engine::Status Load(int level);
    // After every frame: opens the replay view on the recording once the level is there (once).
    void Sample(engine::Engine& engine);

private:
    std::string asked;
    std::shared_ptr<const game::replay::AttemptRecording> recording;
    bool opened = false;
};

}  // namespace app
