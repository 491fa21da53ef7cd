// Calls between the garage's panels and the panels placed from prefabs of the menus, by operation name, as the
// scene's button bindings do; the click sound the garage's buttons share; and the panels' small widget steps.
#pragma once

#include <string_view>

namespace engine {
class Button;
class GameObject;
}

namespace game {

class GarageCalls {
public:
    // Runs the operation `name` that a component of `target` registered as invokable; false (and nothing runs)
    // when the object is absent or none of its components has it.
    static bool Call(engine::GameObject* target, std::string_view name);
    // The click sound, when the sound player exists.
    static void Click();
    // `show` takes `hide`'s place. Without `show` (not in this scene) nothing changes but one log line: hiding
    // the panel alone would leave the player an empty screen.
    static void Switch(engine::GameObject* show, engine::GameObject& hide);

    // The panels' small widget steps, each doing nothing for an absent object.
    static void SetShown(engine::GameObject* object, bool shown);
    // Shown and interactable together, or hidden and not interactable.
    static void ShowButton(engine::Button* button, bool shown);
    // Child `index` of the object; null when there is no such child.
    [[nodiscard]] static engine::GameObject* Child(engine::GameObject* object, int index);
};

}  // namespace game
