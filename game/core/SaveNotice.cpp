// The notice is an overlay canvas of its own, above every scene's interface.
#include "game/core/SaveNotice.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/Utility.h"

namespace game {
namespace {

// Canvases with a higher sortingOrder draw on top, so an interface that should stay under the
// notice needs an order below 1000.
constexpr int kAboveEverything = 1000;

}  // namespace

// Builds canvas, strip and text once, each parented to the one before and the canvas to this
// object, so the notice moves between scenes and goes away with its owner. Update then just
// changes the text and visibility.
void SaveNotice::Awake() {
    engine::GameObject* root = GetScene().CreateGameObject("SaveNoticeCanvas");
    root->GetTransform().SetParent(&GetTransform(), false);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kAboveEverything;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    engine::GameObject* strip = GetScene().CreateGameObject("SaveNotice");
    strip->GetTransform().SetParent(&root->GetTransform(), false);
    auto* rect = strip->AddComponent<engine::RectTransform>();
    // Both anchors and the pivot sit at the top centre, so sizeDelta is the strip's full size: it
    // hangs from 8 to 42 units below the top edge.
    rect->anchorMin = {0.5f, 1.0f};
    rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->SetAnchoredPosition({0.0f, -8.0f});
    rect->sizeDelta = {760.0f, 34.0f};
    auto* background = strip->AddComponent<engine::UiImage>();
    background->color = engine::Color{0.55f, 0.10f, 0.08f, 0.88f};
    background->raycastTarget = false;  // never swallows a touch meant for the game

    engine::GameObject* textObject = GetScene().CreateGameObject("Text");
    textObject->GetTransform().SetParent(&strip->GetTransform(), false);
    auto* textRect = textObject->AddComponent<engine::RectTransform>();
    textRect->anchorMin = {0.0f, 0.0f};
    textRect->anchorMax = {1.0f, 1.0f};
    // The anchors stretch over the strip, which makes sizeDelta a difference from its size: 760 -
    // 20 = 740 wide, full height.
    textRect->sizeDelta = {-20.0f, 0.0f};
    auto* text = textObject->AddComponent<engine::Text>();
    text->fontSize = 18;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color::White();
    text->raycastTarget = false;

    banner = strip;
    label = text;
    strip->SetActive(false);
}

// Unscaled time keeps the checks going while the game is paused by its time scale. nextCheck
// starts at 0, so the first Update checks at once; a check at 12.5 sets the next for 13.5.
void SaveNotice::Update() {
    const double now = engine::Time::UnscaledTime();
    if (now < nextCheck) return;
    nextCheck = now + checkInterval;
    Show(Utility::SavingNotice());
}

// Does nothing once either object is gone. Both comparisons keep an unchanged notice from touching
// the text or the active state at each check.
void SaveNotice::Show(const std::string& notice) {
    engine::GameObject* strip = banner.Get();
    engine::Text* text = label.Get();
    if (!strip || !text) return;
    if (text->text != notice) text->text = notice;
    if (strip->IsActiveSelf() != !notice.empty()) strip->SetActive(!notice.empty());
}

std::string SaveNotice::Shown() const {
    const engine::GameObject* strip = banner.Get();
    const engine::Text* text = label.Get();
    return (strip && text && strip->IsActiveSelf()) ? text->text : std::string();
}

}  // namespace game
