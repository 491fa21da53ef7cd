// Plays an input script: at the frame whose time reaches an action, the action becomes a synthetic SDL event
// fed to Input, so scripted touches and keys follow exactly the path of real ones (deterministic, headless).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputScript.h"

namespace engine {

class InputScriptPlayer {
public:
    // Where the widget at an object path has its centre, in screen pixels (origin bottom left, as touches);
    // nullopt with `why` set when there is no such widget. The interface module provides one.
    using WidgetLocator = std::function<std::optional<glm::vec2>(const std::string& path, std::string& why)>;

    // The SDL touch device the synthetic fingers belong to.
    static constexpr long long kScriptTouchDevice = 0x5C41F7;

    InputScriptPlayer(InputScript script, WidgetLocator locator);

    // Sends every action due by `now` (seconds, the clock the script's times use) to Input::HandleEvent, in
    // script order. Call it in the input step between Input::BeginFrame and Input::Update.
    void InjectDue(double now);

    [[nodiscard]] bool IsFinished() const { return next >= script.GetActions().size(); }
    [[nodiscard]] int GetInjectedCount() const { return injected; }
    // Failures while playing, "file:line: reason" (a widget path that names nothing); each is also logged.
    [[nodiscard]] const std::vector<std::string>& GetErrors() const { return errors; }
    [[nodiscard]] const InputScript& GetScript() const { return script; }

private:
    void Play(const ScriptAction& action);
    void Fail(const ScriptAction& action, const std::string& reason);

    InputScript script;
    WidgetLocator locator;
    size_t next = 0;
    int injected = 0;
    std::map<int, glm::vec2> fingerPositions;  // the script's finger -> its last window position
    std::vector<std::string> errors;
};

}  // namespace engine
