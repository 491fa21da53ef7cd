// The settings popup's toggles, tabs and closing.
#include "game/ui/pupSetting.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/replay/GhostPreference.h"
#include "game/ui/SettingsLevelLink.h"
#include "game/vehicle/Valtro_Settings.h"

namespace game {

namespace {

// Turns button clicks into changes of the profile and applies them straight away. A setter takes
// no value but flips its flag, so opening the popup loads the flags inverted and runs every setter
// once through ResetSetting, which also refreshes the pictures, the sound player and the vehicle
// settings. Calling a setter without that preparation toggles the setting. The changes gather in
// the profile object shared with GameController until OnHidden saves it.
constexpr float kSoundOn = 1.0f;
// Music on is half volume, so it sits under the effects.
constexpr float kMusicOn = 0.5f;

// A null parent is skipped silently, because a button reference may be unset. A missing child is
// asserted, since the pictures are found by their position alone.
void ShowChild(engine::GameObject* parent, int index, bool shown) {
    if (!parent) return;
    engine::Transform* child = parent->GetTransform().GetChild(index);
    if (!VELMORA_ASSERT(child, "a settings button lacks one of its pictures")) return;
    child->GetGameObject().SetActive(shown);
}

// Child 0 shown exactly when `first`, child 1 exactly when not.
void ShowOneOfTwo(engine::GameObject* parent, bool first) {
    ShowChild(parent, 0, first);
    ShowChild(parent, 1, !first);
}

}  // namespace

pupSetting::pupSetting() {
    RegisterInvokable("SetSound", [this] { SetSound(); });
    RegisterInvokable("SetMusic", [this] { SetMusic(); });
    RegisterInvokable("SetController", [this] { SetController(); });
    RegisterInvokable("SetGhost", [this] { SetGhost(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
}

void pupSetting::DescribeFields(engine::FieldList<pupSetting>& fields) {
    fields.Field("MainMenu", &pupSetting::MainMenu)
        .Field("btnBack", &pupSetting::btnBack)
        .Field("tabsButton", &pupSetting::tabsButton)
        .Field("tabsContent", &pupSetting::tabsContent)
        .Field("btnMusic", &pupSetting::btnMusic)
        .Field("btnSound", &pupSetting::btnSound)
        .Field("btnSteering", &pupSetting::btnSteering)
        .Field("btnTapping", &pupSetting::btnTapping)
        .Field("btnGhost", &pupSetting::btnGhost)
        .Field("isMusic", &pupSetting::isMusic)
        .Field("isSound", &pupSetting::isSound)
        .Field("isSteering", &pupSetting::isSteering)
        .Field("isGhost", &pupSetting::isGhost);
}

void pupSetting::Start() {
    if (engine::GameObject* tabs = tabsButton.Get()) {
        for (int i = 0; i < tabs->GetTransform().GetChildCount(); ++i) {
            auto* button = tabs->GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::Button>();
            // A child without a Button is skipped but keeps its index, so the other tabs still
            // match their panels.
            if (!button) continue;
            // The index is captured by value, so each button keeps its own. The Ref makes a click
            // do nothing once the popup is gone.
            button->onClick.AddListener([self = engine::Ref<pupSetting>(this), i] {
                if (pupSetting* popup = self.Get()) popup->ActiveTab(i);
            });
        }
    }
    ActiveTab(0);
}

void pupSetting::OnShown() {
    const GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) return;
    _player = bootstrap->_player;
    // Exactly 0 counts as off: music 0 sets isMusic to true here, and SetMusic flips it to false
    // and writes 0 again. Any other level ends as the fixed "on" level, so a stored 0.3 becomes
    // 0.5.
    isMusic = _player->music == 0.0f;
    isSound = _player->sound == 0.0f;
    isSteering = _player->driveType == DriveMobile::Button;
    isGhost = !replay::GhostPreference::Shown();
    ResetSetting();
}

void pupSetting::OnHidden() {
    // Without a profile taken in OnShown there is nothing to save.
    if (_player) (void)Utility::SaveGameData(*_player);
}

void pupSetting::ResetSetting() {
    SetSound();
    SetMusic();
    SetController();
    SetGhost();
}

void pupSetting::SetSound() {
    ToggleLevel(isSound, btnSound.Get(), &PlayerModel::sound, kSoundOn, &AudioController::SetSoundVolume);
}

void pupSetting::SetMusic() {
    ToggleLevel(isMusic, btnMusic.Get(), &PlayerModel::music, kMusicOn, &AudioController::SetMusicVolume);
}

// `level` picks the profile field and `apply` the AudioController method, so a caller must pass
// two that belong together. Switching music on writes 0.5 to the profile and hands 0.5 to the
// player; switching it off uses 0 for both. Without a profile the flag, picture and volume still
// change.
void pupSetting::ToggleLevel(bool& on, engine::GameObject* button, float PlayerModel::*level, float onLevel,
                             void (AudioController::*apply)(float)) {
    on = !on;
    ShowOneOfTwo(button, on);
    const float value = on ? onLevel : 0.0f;
    if (_player) _player.get()->*level = value;
    if (AudioController* audio = AudioController::Instance()) (audio->*apply)(value);
}

void pupSetting::SetController() {
    isSteering = !isSteering;
    // The wheel's selected picture is its child 0, the buttons' is their child 1.
    ShowOneOfTwo(btnSteering.Get(), isSteering);
    // Gets the same flag as the wheel on purpose, as its pictures are in reverse order: with
    // steering on, both show child 0, which is "selected" on the wheel and "unselected" here.
    ShowOneOfTwo(btnTapping.Get(), isSteering);
    const DriveMobile driveType = isSteering ? DriveMobile::Steer : DriveMobile::Button;
    if (_player) _player->driveType = driveType;
    // The link is there only when a level provides it; the vehicle settings below are written in
    // either case.
    if (SettingsLevelLink* level = engine::Link<SettingsLevelLink>::Get()) level->ChangeDriveType(driveType);
    Valtro_Settings::Instance()->useSteeringWheelForSteering = isSteering;
}

void pupSetting::SetGhost() {
    // When ResetSetting calls this, the flip lands on the stored preference and the comparison
    // below skips the write. A click makes the two differ, so the new choice is stored.
    isGhost = !isGhost;
    ShowOneOfTwo(btnGhost.Get(), isGhost);
    // Stored at once rather than with the profile: it is not part of the profile.
    if (isGhost != replay::GhostPreference::Shown()) replay::GhostPreference::SetShown(isGhost);
}

void pupSetting::ActiveTab(int tab) {
    if (engine::GameObject* tabs = tabsButton.Get()) {
        // Buttons and panels are walked separately, so their counts may differ: a tab without a
        // panel of its own hides all panels.
        for (int i = 0; i < tabs->GetTransform().GetChildCount(); ++i) {
            ShowChild(&tabs->GetTransform().GetChild(i)->GetGameObject(), 0, i == tab);
        }
    }
    if (engine::GameObject* panels = tabsContent.Get()) {
        for (int j = 0; j < panels->GetTransform().GetChildCount(); ++j) {
            panels->GetTransform().GetChild(j)->GetGameObject().SetActive(j == tab);
        }
    }
}

void pupSetting::OnClose() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    const engine::Scene* active = engine::SceneManager::Get().GetActiveScene();
    // A missing active scene is treated like being outside a level. Inside one, hiding is left to
    // ResumeLevel and the menu is not touched.
    if (!active || active->GetName() != LocalConfig::sceneName[2]) {
        if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(true);
        Hide();
        return;
    }
    if (SettingsLevelLink* level = engine::Link<SettingsLevelLink>::Get()) level->ResumeLevel();
}

}  // namespace game
