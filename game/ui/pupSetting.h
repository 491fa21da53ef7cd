// The settings popup: sound, music and the steering mode, each written straight into the profile and applied at
// once (to the sound player, the open level and the vehicle settings); the profile is saved when it is hidden.
// The ghost toggle is a preference of its own in the key/value store, stored and shown in the level at once.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
class Button;
class GameObject;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class AudioController;
struct PlayerModel;

class pupSetting : public PopupBase {
public:
    // The profile, taken from GameController each time the popup opens.
    std::shared_ptr<PlayerModel> _player;
    // The garage menu panel shown again on close outside a level; may be unset.
    engine::Ref<engine::GameObject> MainMenu;
    // Its click is bound in the scene (to OnClose).
    engine::Ref<engine::Button> btnBack;
    // Tab buttons in order, each with its highlight as first child; a click on tab i shows panel i.
    engine::Ref<engine::GameObject> tabsButton;
    // One content panel per tab, in the same order.
    engine::Ref<engine::GameObject> tabsContent;
    // Child 0 is the "on" picture, child 1 the "off" picture.
    engine::Ref<engine::GameObject> btnMusic;
    engine::Ref<engine::GameObject> btnSound;
    // Child 0 is its selected picture, child 1 its unselected one.
    engine::Ref<engine::GameObject> btnSteering;
    // The other way round: child 0 unselected, child 1 selected.
    engine::Ref<engine::GameObject> btnTapping;
    // Child 0 is the "on" picture, child 1 the "off" picture.
    engine::Ref<engine::GameObject> btnGhost;
    bool isMusic = false;
    bool isSound = false;
    bool isSteering = false;
    bool isGhost = false;

    // SetSound, SetMusic, SetController, SetGhost and OnClose are invokable by name, for the scene's button bindings
    // (Show and Hide, as on every popup).
    pupSetting();
    static void DescribeFields(engine::FieldList<pupSetting>& fields);

    // Before the first frame: the tab buttons get their clicks, and the first tab shows.
    void Start() override;

    // Brings the flags and their pictures, the profile, the ghost preference and the sound in line with each other.
    void ResetSetting();
    // Each flips its flag, shows it, writes the profile and applies it: one operation is both the click handler
    // and the refresh.
    void SetSound();
    void SetMusic();
    void SetController();
    void SetGhost();
    // Highlights tab button `tab` and shows its panel only.
    void ActiveTab(int tab);
    // Back to the garage menu outside a level; inside one, the level resumes (and hides this popup).
    void OnClose();

protected:
    // Takes the profile (and the ghost preference) and sets each flag to the opposite of it, so ResetSetting's
    // flips land on what is stored.
    void OnShown() override;
    // Saves the profile, however the popup was hidden (its close, the level, a scene change).
    void OnHidden() override;

private:
    // The sound and music toggles: flip `on`, show it on `button`, write the profile's level (onLevel or 0)
    // and hand it to the sound player.
    void ToggleLevel(bool& on, engine::GameObject* button, float PlayerModel::*level, float onLevel,
                     void (AudioController::*apply)(float));
};

}  // namespace game
