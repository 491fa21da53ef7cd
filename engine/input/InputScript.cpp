// Input script parsing: one action a line, with every malformed line reported as "file:line: reason".
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Turns script text into a time-sorted list of actions, or into a list of errors. Load reads a
// file and hands its text to Parse, which cuts it into lines, checks each for control bytes,
// strips comments and passes the rest to ParseLine. ParseLine splits a line into tokens and fills
// one ScriptAction, or returns the reason it cannot. When all lines parse, the sorted actions go
// through CheckSequence, which needs them in time order. One error is enough to withhold the
// script, but parsing goes on so that further bad lines are reported too.
struct Token {
    std::string_view text;
    size_t end;  // offset just past the token in the line
};

// Splits at spaces and tabs. The tokens are views into `line`, which must outlive them. `end` lets
// ParseLine return to the raw text: in "1.5 key down Left Shift" the third token ends at 12, and
// what follows is the key name with its space.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        // Trailing blanks would otherwise add an empty token.
        if (at >= line.size()) break;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        tokens.push_back({line.substr(start, at - start), at});
    }
    return tokens;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// strtod over the whole token (from_chars for floating point is missing from one of our standard libraries).
std::optional<double> ParseNumber(std::string_view token) {
    // strtod needs a terminated string, and a view into the script does not end where the token
    // does.
    const std::string text(token);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would reject a good
    // number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Each test catches its own case: errno the overflow of "1e999", the end pointer the leftover
    // in "12px", and isfinite the words "inf" and "nan", which strtod accepts.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Going through ParseNumber means "2.0" is accepted as 2, while "1.5" and "-1" are refused. The
// upper limit keeps the cast within int.
std::optional<int> ParseId(std::string_view token) {
    const std::optional<double> value = ParseNumber(token);
    if (!value || *value < 0 || *value != std::floor(*value) || *value > 1e6) return std::nullopt;
    return static_cast<int>(*value);
}

// A script is text: a NUL or other control byte (a binary file, a bad copy) is named by its column rather than
// echoed, since a NUL would cut the message short wherever it is printed.
std::optional<std::string> FindControlCharacter(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // bytes below 0x20.
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof(code), "0x%02X", byte);
            // Columns count bytes from 1, so a letter of several bytes before the spot shifts the
            // number.
            return "column " + std::to_string(i + 1) + " holds the control byte " + code + " (scripts are plain text)";
        }
    }
    return std::nullopt;
}

// Parses one non-empty line; returns the reason when it is malformed.
std::optional<std::string> ParseLine(std::string_view line, ScriptAction& action) {
    // Parse passes only trimmed lines that are not empty, so `tokens[0]` exists.
    const std::vector<Token> tokens = Tokenize(line);
    const std::optional<double> time = ParseNumber(tokens[0].text);
    if (!time) return "'" + std::string(tokens[0].text) + "' is not a time in seconds";
    if (*time < 0) return "the time is negative";
    action.time = *time;
    if (tokens.size() < 2) return "expected 'key' or 'touch' after the time";
    if (tokens.size() < 3) return "expected an action after '" + std::string(tokens[1].text) + "'";
    const std::string_view device = tokens[1].text, verb = tokens[2].text;
    // Taken from the line rather than from the tokens, so spaces inside a key name survive as
    // written.
    const std::string_view rest = Trim(line.substr(tokens[2].end));

    if (device == "key") {
        if (verb == "down") {
            action.kind = ScriptAction::Kind::KeyDown;
        } else if (verb == "up") {
            action.kind = ScriptAction::Kind::KeyUp;
        } else {
            return "expected 'down' or 'up' after 'key', got '" + std::string(verb) + "'";
        }
        if (rest.empty()) return "missing key name";
        action.keyName = std::string(rest);
        action.key = Input::KeyFromName(rest);
        if (action.key == SDLK_UNKNOWN) return "unknown key '" + action.keyName + "'";
        return std::nullopt;
    }
    if (device != "touch") return "expected 'key' or 'touch', got '" + std::string(device) + "'";
    if (verb == "down") {
        action.kind = ScriptAction::Kind::TouchDown;
    } else if (verb == "move") {
        action.kind = ScriptAction::Kind::TouchMove;
    } else if (verb == "up") {
        action.kind = ScriptAction::Kind::TouchUp;
    } else {
        return "expected 'down', 'move' or 'up' after 'touch', got '" + std::string(verb) + "'";
    }
    if (tokens.size() < 4) return "missing touch id";
    const std::optional<int> id = ParseId(tokens[3].text);
    if (!id) return "'" + std::string(tokens[3].text) + "' is not a touch id (a whole number from 0)";
    action.touchId = *id;
    const std::string_view target = Trim(line.substr(tokens[3].end));
    // A target starting with a number is a position, never a widget: a missing Y is caught here, not mid-run.
    if (const std::optional<double> x = tokens.size() > 4 ? ParseNumber(tokens[4].text) : std::nullopt) {
        // A full position makes six tokens: time, device, verb, id, X, Y. "1 touch down 0 100" has
        // five and lacks its Y; a seventh token or a Y that is no number gives the general
        // message. A path whose first word is a number, such as "2 Players", is therefore refused
        // too, while "2Players" is a path.
        const std::optional<double> y = tokens.size() > 5 ? ParseNumber(tokens[5].text) : std::nullopt;
        if (tokens.size() == 5) return "touch " + std::string(verb) + " at X " + std::string(tokens[4].text) + " needs a Y";
        if (!y || tokens.size() > 6) return "expected X Y after the touch id, got '" + std::string(target) + "'";
        action.hasPosition = true;
        action.windowPosition = {static_cast<float>(*x), static_cast<float>(*y)};
        return std::nullopt;
    }
    if (target.empty()) {
        // Only an up may omit its target; the player then lifts the finger at its last known
        // position.
        if (action.kind == ScriptAction::Kind::TouchUp) return std::nullopt;
        return "touch " + std::string(verb) + " needs X Y or a widget path";
    }
    action.widgetPath = std::string(target);
    return std::nullopt;
}

// Downs and ups must alternate per finger and per key, in time order.
void CheckSequence(const std::vector<ScriptAction>& actions, const std::string& source, std::vector<std::string>& errors) {
    std::map<int, int> touchDownAt;          // finger -> line of its down
    std::map<SDL_Keycode, int> keyDownAt;    // key -> line of its down
    for (const ScriptAction& a : actions) {
        const std::string where = source + ":" + std::to_string(a.line) + ": ";
        switch (a.kind) {
            case ScriptAction::Kind::TouchDown:
                if (touchDownAt.count(a.touchId)) {
                    errors.push_back(where + "touch " + std::to_string(a.touchId) + " is already down (line " +
                                     std::to_string(touchDownAt[a.touchId]) + ")");
                } else {
                    touchDownAt[a.touchId] = a.line;
                }
                break;
            case ScriptAction::Kind::TouchMove:
            case ScriptAction::Kind::TouchUp:
                if (!touchDownAt.count(a.touchId)) {
                    errors.push_back(where + "touch " + std::to_string(a.touchId) + " is not down");
                } else if (a.kind == ScriptAction::Kind::TouchUp) {
                    touchDownAt.erase(a.touchId);
                }
                break;
            case ScriptAction::Kind::KeyDown:
                if (keyDownAt.count(a.key)) {
                    errors.push_back(where + "key " + a.keyName + " is already down (line " +
                                     std::to_string(keyDownAt[a.key]) + ")");
                } else {
                    keyDownAt[a.key] = a.line;
                }
                break;
            case ScriptAction::Kind::KeyUp:
                if (keyDownAt.erase(a.key) == 0) errors.push_back(where + "key " + a.keyName + " is not down");
                break;
        }
    }
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& sourceName,
                                              std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so only growth beyond this count
    // makes the parse fail.
    const size_t errorsBefore = errors.size();
    InputScript script;
    script.sourceName = sourceName;
    int lineNumber = 0;
    size_t at = 0;
    // After the last line `at` is size() + 1, which ends the loop: in "a\nb" it goes 0, 2, 4. Text
    // ending in a newline gives one more empty line, which is skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Must come before the control byte check, which would otherwise report each line of a
        // file with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Checked before comments and blanks are cut, so the column matches the file and bytes
        // inside comments are found as well.
        if (std::optional<std::string> reason = FindControlCharacter(line)) {
            errors.push_back(sourceName + ":" + std::to_string(lineNumber) + ": " + *reason);
            continue;
        }
        // A '#' cuts the line wherever it stands, so key names and widget paths cannot contain
        // one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        ScriptAction action;
        action.line = lineNumber;
        if (std::optional<std::string> reason = ParseLine(line, action)) {
            errors.push_back(sourceName + ":" + std::to_string(lineNumber) + ": " + *reason);
            continue;
        }
        script.actions.push_back(std::move(action));
    }
    // Stable sorting keeps file order for equal times, so a down and an up both at 1.0 stay in the
    // order written.
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    // Skipped after a malformed line: if a bad down was left out, its correct up would be reported
    // as "not down".
    if (errors.size() == errorsBefore) CheckSequence(script.actions, sourceName, errors);
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::error_code ignored;
    // Some platforms open a folder as a stream without an error, and it would then look like an
    // empty script. The error_code overload does not throw; a missing file gives false here and
    // fails at the open below.
    if (std::filesystem::is_directory(file, ignored)) {
        errors.push_back(file.string() + ": is a folder, not a script file");
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        errors.push_back(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, but str() is still "", which parses to a script
    // without actions.
    text << stream.rdbuf();
    return Parse(text.str(), file.string(), errors);
}

}  // namespace engine
