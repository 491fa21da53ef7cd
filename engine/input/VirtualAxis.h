// A named input axis driven by keys: -1..1, smoothed toward its keys' target like common engines' axes.
#pragma once

#include <SDL_keycode.h>

#include <string>
#include <vector>

namespace engine {

class VirtualAxis {
public:
    std::string name;
    std::vector<SDL_Keycode> positiveKeys;
    std::vector<SDL_Keycode> negativeKeys;
    float gravity = 3.0f;      // units per second back to 0 when no key is held
    float sensitivity = 3.0f;  // units per second toward the held key's end
    float dead = 0.001f;       // smaller magnitudes read as 0
    bool snap = true;          // pressing the opposite direction jumps through 0 at once

    // Advances the smoothed value by `seconds` with the keys' direction (-1, 0 or 1).
    void Step(int direction, float seconds);
    void Reset() { value = 0.0f; raw = 0; }

    [[nodiscard]] float GetValue() const { return (value > -dead && value < dead) ? 0.0f : value; }
    [[nodiscard]] int GetRaw() const { return raw; }

private:
    float value = 0.0f;
    int raw = 0;
};

}  // namespace engine
