// The simulated networks' test ads on screen, and the simulation's clock.
#include "sdk/ads/TestAdScreen.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace sdk::ads {
namespace {

// Above every interface the game draws.
constexpr int kSortingOrder = 30000;
// Pixels of height from which a banner's label has three lines.
constexpr float kRoomyBanner = 80.0f;

// Never destroyed: networks held in other statics unregister while the process exits.
std::vector<AdSimulationClient*>& Clients() {
    // Built on first use, so a network constructed in another static can register whatever the
    // order of initialisation.
    static auto* clients = new std::vector<AdSimulationClient*>();
    return *clients;
}

engine::Ref<TestAdScreen>& CurrentScreen() {
    static engine::Ref<TestAdScreen> screen;
    return screen;
}

// An element under `parent` covering the fractions `from`..`to` of it.
engine::RectTransform* AddArea(engine::GameObject& parent, const char* name, glm::vec2 from, glm::vec2 to) {
    engine::GameObject* object = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With sizeDelta at zero the anchors alone set the size: 0.15 to 0.85 of a 1000 unit parent
    // covers 150 to 850. Equal anchors make a point, and the caller then gives the size in
    // sizeDelta.
    rect->anchorMin = from;
    rect->anchorMax = to;
    rect->sizeDelta = {0.0f, 0.0f};
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

engine::UiImage* AddFill(engine::GameObject& object, const engine::Color& color, bool blocksTouches) {
    auto* image = object.AddComponent<engine::UiImage>();
    image->color = color;
    image->raycastTarget = blocksTouches;
    return image;
}

engine::Text* AddText(engine::GameObject& parent, const char* name, glm::vec2 from, glm::vec2 to, int size) {
    engine::RectTransform* rect = AddArea(parent, name, from, to);
    auto* text = rect->GetGameObject().AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color::White();
    // The label lets touches through to the fill or button it sits on.
    text->raycastTarget = false;
    return text;
}

std::string SecondsLeft(double total, double done) {
    // Rounded up, so 5 seconds with 3.2 done reads 2 s and 0 s appears only when the time is up;
    // max keeps an overrun from going negative.
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, total - done)))) + " s";
}

}  // namespace

FullScreenAd FullScreenAd::Interstitial(std::string network, std::string_view placement, double closeDelay) {
    FullScreenAd ad;
    ad.kind = FullScreenKind::Interstitial;
    ad.network = std::move(network);
    ad.format = "Interstitial";
    ad.placement = std::string(placement);
    ad.closeDelay = closeDelay;
    return ad;
}

FullScreenAd FullScreenAd::Rewarded(std::string network, std::string format, std::string_view placement,
                                    double duration) {
    FullScreenAd ad;
    ad.kind = FullScreenKind::Rewarded;
    ad.network = std::move(network);
    ad.format = std::move(format);
    ad.placement = std::string(placement);
    ad.rewardAfter = duration;
    return ad;
}

// Never creates the screen, so it suits callers that only update an existing one; Get creates it
// on demand.
TestAdScreen* TestAdScreen::Find() { return CurrentScreen().Get(); }

TestAdScreen* TestAdScreen::Get() {
    if (TestAdScreen* screen = Find()) return screen;
    // Without an engine there is no scene to hold the screen, so callers must handle null.
    engine::Engine* running = engine::Engine::Current();
    if (!running) return nullptr;
    engine::GameObject* object = running->GetSceneManager().GetPersistentScene().CreateGameObject(ObjectName);
    TestAdScreen* screen = object->AddComponent<TestAdScreen>();
    CurrentScreen() = screen;
    return screen;
}

// Unscaled time keeps latencies and countdowns running while the game's own time is slowed or
// stopped.
double TestAdScreen::Now() { return engine::Engine::Current() ? engine::Time::UnscaledTime() : 0.0; }

void TestAdScreen::AddClient(AdSimulationClient* client) { Clients().push_back(client); }

void TestAdScreen::RemoveClient(AdSimulationClient* client) { std::erase(Clients(), client); }

void TestAdScreen::Awake() { Build(); }

// Creates the widgets once, with the banners and the full-screen area hidden; from then on Refresh
// only changes their text, size, position and visibility.
void TestAdScreen::Build() {
    engine::GameObject& root = GetGameObject();
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    root.AddComponent<engine::CanvasScaler>();  // one canvas unit per screen pixel, as banner positions are given

    // The order must follow BannerSlot's values, because widget i displays banners[i].
    const char* bannerNames[2] = {"AdMobBanner", "IronSourceBanner"};
    for (size_t i = 0; i < bannerWidgets.size(); ++i) {
        // Both anchors and the pivot sit at the top left corner, so a banner's position is its
        // offset from there.
        engine::RectTransform* rect = AddArea(root, bannerNames[i], {0.0f, 1.0f}, {0.0f, 1.0f});
        rect->pivot = {0.0f, 1.0f};
        AddFill(rect->GetGameObject(), engine::Color{0.93f, 0.86f, 0.35f, 1.0f}, true);
        engine::Text* label = AddText(rect->GetGameObject(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, 16);
        label->color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
        bannerWidgets[i] = {rect, label};
        rect->GetGameObject().SetActive(false);
    }

    engine::RectTransform* screen = AddArea(root, "FullScreen", {0.0f, 0.0f}, {1.0f, 1.0f});
    AddFill(screen->GetGameObject(), engine::Color{0.05f, 0.06f, 0.09f, 0.97f}, true);
    engine::RectTransform* panel = AddArea(screen->GetGameObject(), "Panel", {0.15f, 0.18f}, {0.85f, 0.82f});
    AddFill(panel->GetGameObject(), engine::Color{0.16f, 0.32f, 0.62f, 1.0f}, true);
    engine::GameObject& card = panel->GetGameObject();
    title = AddText(card, "Title", {0.0f, 0.72f}, {1.0f, 0.95f}, 56);
    title->text = "Test ad";
    detail = AddText(card, "Detail", {0.05f, 0.40f}, {0.95f, 0.72f}, 30);
    countdown = AddText(card, "Countdown", {0.0f, 0.24f}, {1.0f, 0.40f}, 28);

    engine::RectTransform* close = AddArea(screen->GetGameObject(), "Close", {0.5f, 0.05f}, {0.5f, 0.05f});
    close->pivot = {0.5f, 0.0f};
    close->sizeDelta = {320.0f, 72.0f};
    AddFill(close->GetGameObject(), engine::Color{0.95f, 0.95f, 0.95f, 1.0f}, true);
    closeButton = close->GetGameObject().AddComponent<engine::Button>();
    closeButton->onClick.AddListener([this] { Close(); });
    closeLabel = AddText(close->GetGameObject(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, 28);
    closeLabel->color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
    fullScreen = &screen->GetGameObject();
    Refresh();
}

// Ads queue rather than replace each other; only the front one is on screen and gathers time, so a
// waiting ad starts from 0 when its turn comes.
void TestAdScreen::Show(FullScreenAd ad) {
    queue.push_back({std::move(ad), 0.0, false});
    Refresh();
}

// The pointer is into the queue, so it must not be kept across Show or Close.
const FullScreenAd* TestAdScreen::Current() const { return queue.empty() ? nullptr : &queue.front().ad; }

bool TestAdScreen::CanClose() const {
    return !queue.empty() && queue.front().shownFor >= queue.front().ad.closeDelay;
}

bool TestAdScreen::Close() {
    if (!CanClose()) return false;
    // The ad leaves the queue before its callback runs, so the callback may show another ad and
    // Current no longer returns this one.
    Showing closing = std::move(queue.front());
    queue.erase(queue.begin());
    Refresh();
    if (closing.ad.closed) closing.ad.closed(closing.earned);
    return true;
}

void TestAdScreen::SetBanner(BannerSlot slot, BannerView view) {
    banners[static_cast<size_t>(slot)] = std::move(view);
    Refresh();
}

const BannerView& TestAdScreen::GetBanner(BannerSlot slot) const { return banners[static_cast<size_t>(slot)]; }

void TestAdScreen::Update() {
    // Advance runs game handlers, which may create or destroy networks. The copy keeps the loop
    // valid, the lookup skips a client removed meanwhile, and one added now waits for the next
    // frame.
    const std::vector<AdSimulationClient*> clients = Clients();
    const double now = Now();
    for (AdSimulationClient* client : clients) {
        if (std::find(Clients().begin(), Clients().end(), client) != Clients().end()) client->Advance(now);
    }
    // Time is counted after the clients have advanced, so an ad that one of them has just put at
    // the front already gets this frame's delta.
    if (!queue.empty()) {
        Showing& top = queue.front();
        top.shownFor += engine::Time::UnscaledDeltaTime();
        if (top.ad.kind == FullScreenKind::Rewarded && !top.earned && top.shownFor >= top.ad.rewardAfter) {
            // Set before the callback and tested above, so a reward is given at most once per ad;
            // Close passes the flag on.
            top.earned = true;
            if (top.ad.rewardEarned) top.ad.rewardEarned();
        }
    }
    Refresh();
}

// Copies the ad and banner state into the widgets and changes none of it, so it can follow any
// change of state. Update calls it each frame to keep the countdown moving.
void TestAdScreen::Refresh() {
    for (size_t i = 0; i < banners.size(); ++i) {
        const BannerView& view = banners[i];
        engine::RectTransform* rect = bannerWidgets[i].rect.Get();
        if (!rect) continue;
        // SetActive is called only on a real change, though Refresh runs every frame.
        if (rect->GetGameObject().IsActiveSelf() != view.visible) rect->GetGameObject().SetActive(view.visible);
        if (!view.visible) continue;
        rect->sizeDelta = {view.width, view.height};
        // View positions grow downwards and canvas positions upwards, so a y of 1820 becomes -1820
        // from the top anchor.
        rect->SetAnchoredPosition({view.x, -view.y});
        if (engine::Text* label = bannerWidgets[i].label.Get()) {
            // A standard banner is a strip: two small lines; a rectangle has room for three.
            if (view.height < kRoomyBanner) {
                label->text = "Test ad · " + view.network + "\n" + view.format + " · " + view.placement;
                // A height of 50 gives 50 / 2.8 = 17.8, so size 17; very low strips stop at 9.
                label->fontSize = std::max(9, static_cast<int>(view.height / 2.8f));
            } else {
                label->text = "Test ad\n" + view.network + " · " + view.format + "\n" + view.placement;
                label->fontSize = 16;
            }
        }
    }

    engine::GameObject* screen = fullScreen.Get();
    if (!screen) return;
    if (screen->IsActiveSelf() != !queue.empty()) screen->SetActive(!queue.empty());
    if (queue.empty()) return;
    const Showing& top = queue.front();
    if (engine::Text* text = detail.Get()) {
        text->text = top.ad.network + " · " + top.ad.format + "\nPlacement: " + top.ad.placement;
    }
    std::string counting;
    std::string closing = "Close";
    switch (top.ad.kind) {
        case FullScreenKind::Interstitial:
            // Once the delay has passed the line stays empty and the button appears instead.
            if (top.shownFor < top.ad.closeDelay) counting = "Close in " + SecondsLeft(top.ad.closeDelay, top.shownFor);
            break;
        case FullScreenKind::Rewarded:
            counting = top.earned ? "Reward earned" : "Reward in " + SecondsLeft(top.ad.rewardAfter, top.shownFor);
            // The label warns that leaving now forfeits the reward; after it is earned the button
            // reads Close again.
            if (!top.earned) closing = "Close (no reward)";
            break;
        case FullScreenKind::AppOpen:
            counting = "Welcome back";
            closing = "Continue to app";
            break;
    }
    if (engine::Text* text = countdown.Get()) text->text = counting;
    if (engine::Text* text = closeLabel.Get()) text->text = closing;
    if (engine::Button* button = closeButton.Get()) {
        engine::GameObject& object = button->GetGameObject();
        // The button is hidden until CanClose allows it, and Close repeats the check.
        if (object.IsActiveSelf() != CanClose()) object.SetActive(CanClose());
    }
}

}  // namespace sdk::ads
