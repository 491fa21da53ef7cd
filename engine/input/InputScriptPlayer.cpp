// Input script playback: due actions become SDL finger and key events handed to Input.
#include "engine/input/InputScriptPlayer.h"

#include <SDL_events.h>

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Due times are compared with a little slack: frame times add up in floating point (30 × 1/60 s is not 0.5).
constexpr double kTimeSlack = 1e-6;

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript playScript, WidgetLocator widgetLocator)
    : script(std::move(playScript)), locator(std::move(widgetLocator)) {}

// Plays every action due by `now`, so a long frame catches up in script order. `next` moves on
// before Play runs, and a failed action is not tried again. Call it after Input::BeginFrame, which
// would wipe the key edges made here.
void InputScriptPlayer::InjectDue(double now) {
    const std::vector<ScriptAction>& actions = script.GetActions();
    while (next < actions.size() && actions[next].time <= now + kTimeSlack) Play(actions[next++]);
}

// Records the error and lets playback continue with the next action.
void InputScriptPlayer::Fail(const ScriptAction& action, const std::string& reason) {
    errors.push_back(script.GetSourceName() + ":" + std::to_string(action.line) + ": " + reason);
    Log::Error(errors.back());
}

void InputScriptPlayer::Play(const ScriptAction& action) {
    // Zeroed, so `repeat` is 0; Input ignores key events marked as repeats.
    SDL_Event event{};
    if (action.kind == ScriptAction::Kind::KeyDown || action.kind == ScriptAction::Kind::KeyUp) {
        const bool down = action.kind == ScriptAction::Kind::KeyDown;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = action.key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(action.key);
        Input::HandleEvent(event);
        ++injected;
        return;
    }

    glm::vec2 window{0.0f};
    if (action.hasPosition) {
        window = action.windowPosition;
    } else if (!action.widgetPath.empty()) {
        std::string why;
        const std::optional<glm::vec2> centre = locator ? locator(action.widgetPath, why) : std::nullopt;
        if (!centre) {
            Fail(action, "no widget '" + action.widgetPath + "'" + (why.empty() ? "" : ": " + why));
            return;
        }
        // Flips the centre from a bottom-left to a top-left origin: with height 2000, y 500
        // becomes 1500.
        window = {centre->x, static_cast<float>(Device::ScreenHeight()) - centre->y};
    } else {
        // An up without a target uses the finger's last position.
        auto it = fingerPositions.find(action.touchId);
        if (it != fingerPositions.end()) window = it->second;
    }
    // Reached only with a resolved target, so a failed widget lookup leaves the previous position
    // in place.
    fingerPositions[action.touchId] = window;

    switch (action.kind) {
        case ScriptAction::Kind::TouchDown: event.type = SDL_FINGERDOWN; break;
        case ScriptAction::Kind::TouchMove: event.type = SDL_FINGERMOTION; break;
        default: event.type = SDL_FINGERUP; break;
    }
    // At least 1, to avoid dividing by zero. Input multiplies by the same screen size, so 540 of
    // 1080 travels as 0.5 and comes back as 540.
    const float width = static_cast<float>(std::max(1, Device::ScreenWidth()));
    const float height = static_cast<float>(std::max(1, Device::ScreenHeight()));
    // A device id of its own keeps script fingers apart from real ones with equal finger ids. It
    // must not be SDL_MOUSE_TOUCHID, whose events Input drops.
    event.tfinger.touchId = kScriptTouchDevice;
    event.tfinger.fingerId = action.touchId;
    event.tfinger.x = window.x / width;
    event.tfinger.y = window.y / height;
    event.tfinger.pressure = action.kind == ScriptAction::Kind::TouchUp ? 0.0f : 1.0f;
    Input::HandleEvent(event);
    ++injected;
}

}  // namespace engine
