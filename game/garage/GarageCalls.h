// Calls between the garage's panels and the panels placed from prefabs of the menus, by operation name, as the
// scene's button bindings do; and the click sound the garage's buttons share.
#pragma once

#include <string_view>

namespace engine {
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
};

}  // namespace game
