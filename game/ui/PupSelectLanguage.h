// The first-run language popup of GarageScene: four rows with a tick each, one tap selects a row, the confirm
// button saves the choice in the profile, switches the game's texts to it and shows the garage menu.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
class GameObject;
struct Sprite;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class PupSelectLanguage : public PopupBase {
public:
    // One row per language, in the order of `languages`; each row's child 2 is its tick image and its Button
    // selects it.
    engine::Ref<engine::GameObject> Languages;
    // The garage menu panel, shown after saving; set by the scene that places the popup, may be unset.
    engine::Ref<engine::GameObject> MainMenu;
    std::shared_ptr<engine::Sprite> tickOn;
    std::shared_ptr<engine::Sprite> tickOff;

    // OnSaveLanguage, Show and Hide are invokable by name, for the scene's button bindings.
    PupSelectLanguage();
    static void DescribeFields(engine::FieldList<PupSelectLanguage>& fields);

    // Before the first frame: row i's click calls OnSelectLanguage(i).
    void Start() override;

    // Selects row `lang` (0 English, 1 French, 2 Japanese, 3 Spanish) and ticks it alone.
    void OnSelectLanguage(int lang);
    // Marks the profile's language as chosen and saves it, switches the game's language when the package has
    // it, shows the garage menu and hides the popup.
    void OnSaveLanguage();

    [[nodiscard]] int CurrentLanguage() const { return currentLanguage; }
    [[nodiscard]] static const std::string& LanguageName(int lang);

protected:
    // The banner shows while the popup is open.
    void OnShown() override;
    void OnHidden() override;

private:
    // The names given to the localisation package, row by row.
    static const std::array<std::string, 4> languages;
    // Lasts as long as the popup object; not read back from the package when the popup opens.
    int currentLanguage = 0;
};

}  // namespace game
