// --autopilot: once the level's opening sweep has started the car, plans the level for the largest car and lets
// the autopilot drive it; in a headless run, reports the stored result and says how the process should end.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class AutopilotRun {
public:
    explicit AutopilotRun(bool on) : enabled(on) {}

    // Asks for the autopilot during a run (the browser page's hook); it engages once the level is ready.
    void Enable() { enabled = true; }
    // After every frame. Engages the autopilot when the level is ready; once the complete popup has stored the
    // result (exit 0) or the fail popup is open (exit 1), or the autopilot found no route (exit 3), returns the
    // exit code, once, having printed one line: level, result, hits left, stars, time.
    [[nodiscard]] std::optional<int> Sample(engine::Engine& engine);

private:
    [[nodiscard]] bool Engage();
    bool enabled = false;
    bool engaged = false;
    bool reported = false;
};

}  // namespace app
