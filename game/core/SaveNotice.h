// A small line at the top of the screen while the game cannot save ("Saving is unavailable: ..."), so a player
// whose disk is full or whose save is locked knows before progress is lost. It lives with the GameController.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SaveNotice : public engine::Component {
public:
    // Seconds of real time between checks of the store.
    float checkInterval = 1.0f;

    void Awake() override;
    void Update() override;

    // The text shown, empty while hidden (for tests).
    [[nodiscard]] std::string Shown() const;

private:
    void Show(const std::string& notice);

    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> label;
    double nextCheck = 0.0;
};

}  // namespace game
