// A timed input script: keys and touches at given times, parsed and checked before a run starts.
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
    // The script format as the people who write scripts read it (printed by --help).
    static constexpr std::string_view kFormat =
        "One action a line; '#' starts a comment. TIME is seconds since the start of the run.\n"
        "  TIME key down|up KEY            SDL key names: Up, Left, Space, Left Shift ...\n"
        "  TIME touch down|move|up ID X Y  at window pixels (origin top left, as in a screenshot)\n"
        "  TIME touch down|move|up ID PATH at the centre of the widget whose object path is PATH (may hold spaces)\n"
        "  TIME touch up ID                lifts the finger where it is\n"
        "ID is a finger number from 0; a target that starts with a number is X Y, so both must be there.\n"
        "Each finger and key goes down before it moves or goes up.\n";

    // Parses the text (see kFormat); every malformed line adds "source:line: reason" to `errors` and the result
    // is empty. Actions are kept sorted by time, stable for equal times.
    [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, const std::string& sourceName,
                                                          std::vector<std::string>& errors);
    // Reads and parses a file; a folder or an unreadable file is one error "file: reason".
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
