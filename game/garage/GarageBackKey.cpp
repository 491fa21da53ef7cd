// The back key's one step.
#include "game/garage/GarageBackKey.h"

#include <SDL_keycode.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/garage/GarageCalls.h"

namespace game {

// Watches for Escape and the Android back key every frame and hands a press to Back, which deals
// with one panel per press.
void GarageBackKey::DescribeFields(engine::FieldList<GarageBackKey>& f) {
    f.Field("closable", &GarageBackKey::closable).Field("quit", &GarageBackKey::quit);
}

void GarageBackKey::Update() {
    if (engine::Input::GetKeyDown(SDLK_ESCAPE) || engine::Input::GetKeyDown(SDLK_AC_BACK)) Back();
}

void GarageBackKey::Back() {
    for (const engine::Ref<engine::GameObject>& entry : closable) {
        engine::GameObject* shown = entry.Get();
        if (!shown || !shown->IsActiveInHierarchy()) continue;
        // A panel with neither operation is just hidden. The return ends the press here, so panels
        // further down the list stay open.
        if (!GarageCalls::Call(shown, "OnClose") && !GarageCalls::Call(shown, "BackMainMenu")) shown->SetActive(false);
        return;
    }
    if (engine::GameObject* question = quit.Get()) question->SetActive(true);
}

}  // namespace game
