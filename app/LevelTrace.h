// The --trace file: one JSON line every 0.1 s of game time with the scene, the language shown, the level and the
// car's state. heading is the car's yaw in degrees about the up axis (0 faces +z, 90 faces +x); speed is in km/h;
// paint is the texture on the car body's first material ("" for the plain base colour). While the replay view is
// open, replay holds its time, state ("playing", "paused", "ended"), speed, mode ("full", "instant") and duration.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Result.h"

namespace engine {
class Engine;
}

namespace app {

class LevelTrace {
public:
    static constexpr double Interval = 0.1;

    [[nodiscard]] engine::Status Open(const std::filesystem::path& file);
    [[nodiscard]] bool IsOpen() const { return out.is_open(); }
    // After each frame: writes the lines that came due (the first at time 0).
    void Sample(engine::Engine& engine);
    // One line of the trace (without its newline): the state now, stamped `time`.
    [[nodiscard]] static std::string Line(engine::Engine& engine, double time);

private:
    std::ofstream out;
    double nextTime = 0.0;
};

}  // namespace app
