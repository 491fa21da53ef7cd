// A timed input script, one action a line ('#' starts a comment):
//   TIME key down|up KEY            SDL key names: Up, Left, Space, Left Shift ...
//   TIME touch down|move|up ID X Y  at window pixels (origin top left, as in a screenshot)
//   TIME touch down|move|up ID PATH at the centre of the widget whose object path is PATH (may hold spaces)
//   TIME touch up ID                lifts the finger where it is
// TIME is seconds since the start of the run. Actions are kept sorted by time (stable for equal times).
#pragma once

#include <SDL_keycode.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct ScriptAction {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp };
    double time = 0.0;
    Kind kind = Kind::KeyDown;
    int line = 0;
    // Keys.
    SDL_Keycode key = SDLK_UNKNOWN;
    std::string keyName;
    // Touches: the script's finger number, and either a window position or a widget path.
    int touchId = 0;
    bool hasPosition = false;
    glm::vec2 windowPosition{0.0f};
    std::string widgetPath;
};

class InputScript {
public:
    // Parses the text; every malformed line adds "source:line: reason" to `errors` and the result is empty.
    [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, const std::string& sourceName,
                                                          std::vector<std::string>& errors);
    // Reads and parses a file; an unreadable file is one error "file: cannot be read".
    [[nodiscard]] static std::optional<InputScript> Load(const std::filesystem::path& file,
                                                         std::vector<std::string>& errors);

    [[nodiscard]] const std::vector<ScriptAction>& GetActions() const { return actions; }
    [[nodiscard]] const std::string& GetSourceName() const { return sourceName; }
    // Time of the last action (0 for an empty script).
    [[nodiscard]] double GetDuration() const { return actions.empty() ? 0.0 : actions.back().time; }

private:
    std::string sourceName;
    std::vector<ScriptAction> actions;
};

}  // namespace engine
