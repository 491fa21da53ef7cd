// The interface module's registration line per component type.
#include "engine/ui/UiRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Ties each interface component class to the name that data files use for it, then adds the font
// and sprite loaders and the overlay. The names are looked up as text, so changing one here cuts
// off the prefabs that still use the old one.
void RegisterUiComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasScaler>("CanvasScaler");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<RectMask>("RectMask");
    registry.Add<UiImage>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Slider>("Slider");
    registry.Add<EventTrigger>("EventTrigger");
    // Lets resource requests for a Font, and below for a Sprite, go through the type's own
    // LoadResource.
    Resources::RegisterLoader<Font>([](std::string_view path) { return Font::LoadResource(path); });
    Resources::RegisterLoader<Sprite>([](std::string_view path) { return Sprite::LoadResource(path); });
    // Install ignores repeated calls, so the interface is not drawn twice.
    UiOverlay::Install();
}

}  // namespace engine
