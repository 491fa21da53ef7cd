// The language popup's selection and saving.
#include "game/ui/PupSelectLanguage.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/audio/AudioController.h"
#include "game/core/AdsLink.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "sdk/localization/Localization.h"

namespace game {

namespace {

// Lets the player pick one of four languages and commits the pick only on confirmation. Start
// gives each row's button a listener that calls OnSelectLanguage with the row's index; that stores
// the index and redraws the ticks. OnSaveLanguage then saves the profile, turns the index into a
// name for the localisation package, shows the menu and hides the popup. The row index links scene
// rows, ticks and names, so their orders must agree.
constexpr int kTickChild = 2;

void Click() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
}

}  // namespace

const std::array<std::string, 4> PupSelectLanguage::languages = {"English", "French", "Japanese", "Spanish"};

PupSelectLanguage::PupSelectLanguage() {
    RegisterInvokable("OnSaveLanguage", [this] { OnSaveLanguage(); });
    RegisterInvokable("Show", [this] { Show(); });
    RegisterInvokable("Hide", [this] { Hide(); });
}

void PupSelectLanguage::DescribeFields(engine::FieldList<PupSelectLanguage>& fields) {
    fields.Field("Languages", &PupSelectLanguage::Languages)
        .Field("MainMenu", &PupSelectLanguage::MainMenu)
        .Field("tickOn", &PupSelectLanguage::tickOn)
        .Field("tickOff", &PupSelectLanguage::tickOff);
}

const std::string& PupSelectLanguage::LanguageName(int lang) {
    // The assertion's result is used as the condition, so a bad index yields the first name and
    // never reads outside the array.
    if (!VELMORA_ASSERT(lang >= 0 && lang < static_cast<int>(languages.size()), "no such language row")) {
        return languages[0];
    }
    return languages[static_cast<size_t>(lang)];
}

void PupSelectLanguage::Start() {
    engine::GameObject* rows = Languages.Get();
    if (!rows) return;
    // Bound by both counts: rows beyond the list get no listener. A row without a Button is
    // skipped but still uses up its index, so later rows keep their languages.
    for (int i = 0; i < rows->GetTransform().GetChildCount() && i < static_cast<int>(languages.size()); ++i) {
        auto* button = rows->GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::Button>();
        if (!button) continue;
        // The listener belongs to the button, so it holds a Ref to the popup and does nothing once
        // the popup is gone.
        button->onClick.AddListener([self = engine::Ref<PupSelectLanguage>(this), i] {
            if (PupSelectLanguage* popup = self.Get()) popup->OnSelectLanguage(i);
        });
    }
}

void PupSelectLanguage::OnShown() {
    if (AdsLink* ads = engine::Link<AdsLink>::Get()) ads->ShowAdmodBanner();
}

void PupSelectLanguage::OnHidden() {
    if (AdsLink* ads = engine::Link<AdsLink>::Get()) ads->HideAdmodBanner();
}

void PupSelectLanguage::OnSelectLanguage(int lang) {
    Click();
    // A row the scene binds past the list would save a language that does not exist.
    if (!VELMORA_ASSERT(lang >= 0 && lang < static_cast<int>(languages.size()), "no such language row")) return;
    // Stored before the rows are looked up, so the selection counts even when there are no ticks
    // to draw.
    currentLanguage = lang;
    engine::GameObject* rows = Languages.Get();
    if (!rows) return;
    for (int i = 0; i < rows->GetTransform().GetChildCount(); ++i) {
        engine::Transform* tick = rows->GetTransform().GetChild(i)->GetChild(kTickChild);
        engine::UiImage* image = tick ? tick->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
        if (!VELMORA_ASSERT(image, "a language row lacks its tick image (child 2)")) continue;
        image->sprite = i == lang ? tickOn : tickOff;
    }
}

void PupSelectLanguage::OnSaveLanguage() {
    Click();
    GameController* bootstrap = GameController::Instance();
    // Only the saving depends on the profile; without one the language still changes and the popup
    // still closes.
    if (VELMORA_ASSERT(bootstrap && bootstrap->_player, "the language popup needs the bootstrap's profile")) {
        bootstrap->_player->chooseLang = true;
        Utility::SaveGameData(*bootstrap->_player);
    }
    sdk::Localization& package = sdk::Localization::Instance();
    // Needs no range check: currentLanguage starts at 0 and OnSelectLanguage, its only writer, has
    // checked the index.
    const std::string& name = languages[static_cast<size_t>(currentLanguage)];
    if (package.HasLanguage(name)) package.SetCurrentLanguage(name);
    if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(true);
    Hide();
}

}  // namespace game
