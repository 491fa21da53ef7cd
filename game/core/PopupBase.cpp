// Showing and hiding a popup is activating its object.
#include "game/core/PopupBase.h"

#include "engine/core/GameObject.h"

namespace game {

PopupBase::PopupBase() {
    RegisterInvokable("Show", [this] { Show(); });
    RegisterInvokable("Hide", [this] { Hide(); });
}

void PopupBase::Show() { GetGameObject().SetActive(true); }

void PopupBase::Hide() { GetGameObject().SetActive(false); }

bool PopupBase::IsShown() const { return GetGameObject().IsActiveInHierarchy(); }

}  // namespace game
