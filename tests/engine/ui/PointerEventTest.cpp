// Pointer events through the scaler: taps and clicks, draw order and raycast rules, several fingers at once,
// drags and their threshold, sliders, the mouse, and widgets that go away mid-press.
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Records its moments, as a pedal would ("down 0" = pointer 0 went down on it).
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> log;
    bool pressing = false;
    void OnPointerDown(PointerEventData& e) override { Note("down", e), pressing = true; }
    void OnPointerUp(PointerEventData& e) override { Note("up", e), pressing = false; }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, const PointerEventData& e) { log.push_back(std::string(what) + " " + std::to_string(e.pointerId)); }
};

// Only presses: no drag or click handling of its own.
class PressOnly : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
};

class PointerEventTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas", {1920, 1080});  // the 960 × 540 screen halves every canvas unit
    }
    // A button whose centre is at canvas offset `position` from the screen centre, 200 × 100 units.
    Button* MakeButton(const char* name, glm::vec2 position, GameObject* parent = nullptr) {
        GameObject* object = MakeWidget(name, parent ? parent : canvas, {0.5f, 0.5f}, {200, 100}, position);
        Button* button = object->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(PointerEventTest, ATapClicksTheButtonUnderItThroughTheScaler) {
    // Canvas (400, 200) from the centre is screen (480 + 200, 270 + 100); the button spans 50 × 25 pixels each way.
    Button* button = MakeButton("Play", {400, 200});
    Tap({725, 392});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    Tap({735, 370});  // 5 pixels right of its edge
    Tap({680, 340});  // 5 below
    EXPECT_EQ(clicks.size(), 1u);

    // Pressed look while the finger is down over it, normal look once it slides off; no click off the button.
    Down(0, {680, 370});
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->targetGraphic->GetTint(), button->colors.pressedColor);
    Move(0, {800, 370});
    Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->targetGraphic->GetTint(), button->colors.normalColor);
    Up(0, {800, 370});
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
    // Sliding back on before letting go still clicks: the button kept the press.
    Down(0, {680, 370});
    Frame();
    Move(0, {800, 370});
    Frame();
    Move(0, {690, 372});
    Frame();
    EXPECT_TRUE(button->IsPressed());
    Up(0, {690, 372});
    Frame();
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerEventTest, HitsGoToTheTopmostTargetByDrawOrderGroupsAndSortingOrder) {
    GameObject* under = MakeWidget("Under", canvas, {0.5f, 0.5f}, {400, 400});
    GameObject* over = MakeWidget("Over", canvas, {0.5f, 0.5f}, {200, 200});  // a later sibling draws on top
    GameObject* badge = MakeWidget("Badge", under, {0.5f, 0.5f}, {100, 100});  // a child draws over its parent
    Canvas::UpdateAllLayouts();
    auto hit = [](glm::vec2 p) -> std::string {
        Graphic* g = EventSystem::Raycast(p);
        return g ? g->GetGameObject().name : "";
    };
    EXPECT_EQ(hit({480, 270}), "Over");
    EXPECT_EQ(hit({480 + 75, 270}), "Under");  // outside Over's 50-pixel half width
    EXPECT_EQ(hit({900, 270}), "");

    over->GetComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(hit({480, 270}), "Badge");
    badge->SetActive(false);
    Canvas::UpdateAllLayouts();
    EXPECT_EQ(hit({480, 270}), "Under");
    badge->SetActive(true);
    CanvasGroup* group = under->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // the whole Under subtree lets touches through
    Canvas::UpdateAllLayouts();
    EXPECT_EQ(hit({480, 270}), "");
    group->blocksRaycasts = true;
    // A disabled graphic is not hit either.
    under->GetComponent<UiImage>()->SetEnabled(false);
    badge->GetComponent<UiImage>()->SetEnabled(false);
    Canvas::UpdateAllLayouts();
    EXPECT_EQ(hit({480, 270}), "");

    // A second canvas with a higher sorting order lies over the first, whatever the creation order.
    GameObject* popup = MakeCanvas("Popup", {1920, 1080}, 0.0f, 5);
    MakeWidget("Dialog", popup, {0.5f, 0.5f}, {300, 300});
    GameObject* back = MakeCanvas("Back", {1920, 1080}, 0.0f, -1);
    MakeWidget("Backdrop", back, {0.5f, 0.5f}, {1920, 1080});
    Canvas::UpdateAllLayouts();
    EXPECT_EQ(hit({480, 270}), "Dialog");
    EXPECT_EQ(hit({100, 100}), "Backdrop");
    popup->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(hit({480, 270}), "Backdrop");
}

TEST_F(PointerEventTest, AMaskCutsWhatLiesBelowItForDrawingAndTouchesButNotItsOwnFrame) {
    // Half scale: the page covers screen x 380..580, y 220..320; the tile slides half out past its right edge,
    // over an arrow drawn before the page.
    MakeWidget("Arrow", canvas, {0.5f, 0.5f}, {100, 100}, {270, 0});  // screen x 590..640
    GameObject* page = MakeWidget("Page", canvas, {0.5f, 0.5f}, {400, 200});
    GameObject* tile = MakeWidget("Tile", page, {0.5f, 0.5f}, {200, 100}, {200, 0});  // screen x 530..630
    Canvas::UpdateAllLayouts();
    auto hit = [](glm::vec2 p) -> std::string {
        Graphic* g = EventSystem::Raycast(p);
        return g ? g->GetGameObject().name : "";
    };
    EXPECT_EQ(hit({615, 270}), "Tile") << "unmasked, the tile lies over the arrow";

    page->AddComponent<RectMask>();
    Canvas::UpdateAllLayouts();
    EXPECT_EQ(hit({615, 270}), "Arrow") << "the part cut away takes no touch";
    EXPECT_EQ(hit({550, 270}), "Tile");
    UiMesh mesh;
    canvas->GetComponent<Canvas>()->BuildMesh(mesh);
    ASSERT_EQ(mesh.quads.size(), 3u);
    EXPECT_EQ(mesh.quads[0].clip.z, 0.0f) << "the arrow is outside the mask";
    EXPECT_EQ(mesh.quads[1].clip.z, 0.0f) << "the mask's own frame is drawn whole";
    EXPECT_EQ(mesh.quads[2].clip, glm::vec4(380, 220, 200, 100));

    // A mask inside a mask cuts to the overlap of both.
    GameObject* inner = MakeWidget("Inner", tile, {0.5f, 0.5f}, {200, 100}, {0, 50});  // screen x 530..630, y 270..320
    inner->AddComponent<RectMask>();
    MakeWidget("Deep", inner, {0.5f, 0.5f}, {10, 10});
    Canvas::UpdateAllLayouts();
    mesh.quads.clear();
    canvas->GetComponent<Canvas>()->BuildMesh(mesh);
    ASSERT_EQ(mesh.quads.size(), 5u);
    EXPECT_EQ(mesh.quads[4].clip, glm::vec4(530, 270, 50, 50)) << "x cut by the page, y by the inner mask";
}

TEST_F(PointerEventTest, ClicksBubbleUpToTheButtonAndNeedItInteractable) {
    Button* button = MakeButton("Next", {0, 0});
    GameObject* label = MakeWidget("Label", &button->GetGameObject(), {0.5f, 0.5f}, {100, 40});
    (void)label;
    Tap({480, 270});  // on the label, a child without handlers of its own
    EXPECT_EQ(clicks, std::vector<std::string>{"Next"});

    button->interactable = false;
    Tap({480, 270});
    EXPECT_EQ(clicks.size(), 1u);
    Frame();
    EXPECT_EQ(button->GetCurrentState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(button->targetGraphic->GetTint(), button->colors.disabledColor);

    // A canvas group above can forbid interaction too, unless a nearer group ignores its parents.
    button->interactable = true;
    CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({480, 270});
    EXPECT_EQ(clicks.size(), 1u);
    CanvasGroup* own = button->GetGameObject().AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    Tap({480, 270});
    EXPECT_EQ(clicks.size(), 2u);
    // Pressing from code follows the same rule.
    own->interactable = false;
    button->Press();
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerEventTest, TwoFingersHoldOnePedalAndTurnTheWheelIndependently) {
    // Gas at the right, the wheel at the left, as on the level's controls.
    GameObject* gasObject = MakeWidget("Gas", canvas, {0.5f, 0.5f}, {200, 300}, {700, -200});
    Recorder* gas = gasObject->AddComponent<Recorder>();
    GameObject* wheelObject = MakeWidget("Wheel", canvas, {0.5f, 0.5f}, {400, 400}, {-600, -200});
    EventTrigger* wheel = wheelObject->AddComponent<EventTrigger>();
    std::vector<std::string> wheelLog;
    std::vector<glm::vec2> wheelPositions;
    wheel->Add(EventTrigger::Type::PointerDown, [&](PointerEventData& e) { wheelLog.push_back("down " + std::to_string(e.pointerId)); });
    wheel->Add(EventTrigger::Type::Drag, [&](PointerEventData& e) {
        wheelLog.push_back("drag " + std::to_string(e.pointerId));
        wheelPositions.push_back(e.position);
    });
    wheel->Add(EventTrigger::Type::PointerUp, [&](PointerEventData& e) { wheelLog.push_back("up " + std::to_string(e.pointerId)); });
    const glm::vec2 gasAt(480 + 350, 270 - 100), wheelAt(480 - 300, 270 - 100);

    Down(0, gasAt);
    Frame();
    Down(1, wheelAt);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        Move(1, wheelAt + glm::vec2(0, 10.0f * static_cast<float>(i)));
        Frame();
    }
    EXPECT_TRUE(gas->pressing);
    EXPECT_EQ(gas->log, std::vector<std::string>{"down 0"});
    // The drag starts once the finger is 10 pixels from where it went down; each reports finger 1's position.
    EXPECT_EQ(wheelLog, (std::vector<std::string>{"down 1", "drag 1", "drag 1", "drag 1", "drag 1"}));
    ASSERT_EQ(wheelPositions.size(), 4u);
    EXPECT_NEAR(wheelPositions.back().y, wheelAt.y + 40.0f, 1e-3f);
    EXPECT_NEAR(wheelPositions.back().x, wheelAt.x, 1e-3f);

    // The gas finger wobbles on its pedal: the wheel hears nothing of it.
    Move(0, gasAt + glm::vec2(3, 3));
    Frame();
    EXPECT_EQ(wheelLog.size(), 5u);
    Up(1, wheelAt);
    Frame();
    EXPECT_EQ(wheelLog.back(), "up 1");
    EXPECT_TRUE(gas->pressing);
    Up(0, gasAt);
    Frame();
    EXPECT_FALSE(gas->pressing);
    EXPECT_EQ(gas->log, (std::vector<std::string>{"down 0", "up 0", "click 0"}));
    EXPECT_EQ(EventSystem::GetPointer(0), nullptr);
}

TEST_F(PointerEventTest, ADragBeginsPastTheThresholdAndTakesThePressFromTheButtonBelow) {
    // A draggable page holding a button, like the level pages: swiping on the button turns the page instead.
    GameObject* page = MakeWidget("Page", canvas, {0.5f, 0.5f}, {1200, 600});
    Recorder* pageRecorder = page->AddComponent<Recorder>();
    MakeButton("Tile", {0, 0}, page);
    Down(0, {480, 270});
    Frame();
    Move(0, {486, 270});  // under the 10-pixel threshold
    Frame();
    EXPECT_TRUE(pageRecorder->log.empty());  // the button below took the press, the page waits for a drag
    Move(0, {495, 270});
    Frame();
    Move(0, {520, 270});
    Frame();
    Up(0, {520, 270});
    Frame();
    // The page never had the press (the tile did), so it only drags; the tile was released when the drag began.
    EXPECT_EQ(pageRecorder->log, (std::vector<std::string>{"begin 0", "drag 0", "drag 0", "end 0"}));
    EXPECT_TRUE(clicks.empty());

    // With the threshold at zero the first movement drags.
    pageRecorder->log.clear();
    EventSystem::SetDragThreshold(0.0f);
    Down(0, {480, 270});
    Frame();
    Move(0, {481, 270});
    Frame();
    Up(0, {481, 270});
    Frame();
    EXPECT_EQ(pageRecorder->log.front(), "begin 0");
}

TEST_F(PointerEventTest, SliderFollowsPressAndDragAlongItsTrack) {
    // Slider 800 × 40 units, centred: its track runs from screen x 280 to 680 (400 pixels).
    GameObject* root = MakeWidget("Volume", canvas, {0.5f, 0.5f}, {800, 40});
    GameObject* fillArea = MakeWidget("Fill Area", root, {0.5f, 0.5f}, {0, 0});
    RectTransform* area = fillArea->GetComponent<RectTransform>();
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 1};
    GameObject* fill = MakeWidget("Fill", fillArea, {0, 0}, {0, 0});
    GameObject* handleArea = MakeWidget("Handle Area", root, {0.5f, 0.5f}, {0, 0});
    handleArea->GetComponent<RectTransform>()->anchorMin = {0, 0};
    handleArea->GetComponent<RectTransform>()->anchorMax = {1, 1};
    GameObject* handle = MakeWidget("Handle", handleArea, {0, 0}, {40, 0});
    Slider* slider = root->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    slider->SetValue(0.5f);
    EXPECT_EQ(slider->handleRect->anchorMin.x, 0.5f);
    EXPECT_EQ(slider->fillRect->anchorMax.x, 0.5f);

    Down(0, {380, 270});  // a quarter along, away from the handle: the value jumps there
    Frame();
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4f);
    Move(0, {382, 270});  // sliders drag from the first pixel
    Frame();
    Move(0, {580, 275});
    Frame();
    EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4f);
    Move(0, {900, 270});  // past the end: clamped
    Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    Up(0, {900, 270});
    Frame();
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);
    // Visuals follow: fill to the value, handle at the value.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);

    // Taking the handle off-centre does not make it jump; whole numbers round; setting without notifying is silent.
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    slider->SetValue(5.0f);
    const size_t before = changes.size();
    Down(0, {480 + 8, 270});  // the handle is 20 pixels wide at the middle: 8 right of its centre
    Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 5.0f);
    Move(0, {480 + 8 + 40, 270});  // 40 pixels = one tenth of the track
    Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 6.0f);
    Up(0, {520, 270});
    Frame();
    slider->SetValueWithoutNotify(2.4f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.0f);
    EXPECT_EQ(changes.size(), before + 1);  // only the drag to 6 notified
}

TEST_F(PointerEventTest, TheMouseClicksAsItsOwnPointer) {
    MakeButton("Settings", {0, 0});
    PressOnly* other = MakeWidget("Other", canvas, {0.5f, 0.5f}, {100, 100}, {-600, 0})->AddComponent<PressOnly>();
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        pending.push_back(e);
    };
    // A finger holds Other while the mouse clicks the button.
    Down(0, {180, 270});
    mouse(SDL_MOUSEBUTTONDOWN, 480, 270);
    Frame();
    EXPECT_NE(EventSystem::GetPointer(Input::kMouseFingerId), nullptr);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(Input::kMouseFingerId));
    mouse(SDL_MOUSEBUTTONUP, 480, 270);
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Settings"});
    EXPECT_EQ(other->log, std::vector<std::string>{"down"});
}

TEST_F(PointerEventTest, WidgetsThatVanishMidPressAreLeftAloneAndFailuresAreLogged) {
    Button* hidden = MakeButton("Hidden", {-400, 0});
    Button* doomed = MakeButton("Doomed", {400, 0});
    Down(0, {280, 270});
    Down(1, {680, 270});
    Frame();
    hidden->GetGameObject().SetActive(false);
    GameObject::Destroy(&doomed->GetGameObject());
    Frame();
    Up(0, {280, 270});
    Up(1, {680, 270});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventSystem::GetPointer(0), nullptr);

    // A throwing listener is logged; the next listener and the next frame still run.
    Button* faulty = MakeButton("Faulty", {0, 0});
    faulty->onClick.AddListener([](){ throw std::runtime_error("boom"); });
    int after = 0;
    faulty->onClick.AddListener([&] { ++after; });
    LogCapture capture;
    Tap({480, 270});
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Faulty"});
}

TEST_F(PointerEventTest, ListenersMayRemoveThemselvesAndAddOthersWhileAnEventRuns) {
    Button* button = MakeButton("Once", {0, 0});
    int once = 0, added = 0;
    int id = 0;
    id = button->onClick.AddListener([&] {
        ++once;
        button->onClick.RemoveListener(id);
        button->onClick.AddListener([&] { ++added; });
    });
    Tap({480, 270});
    Tap({480, 270});
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 1);  // added during the first click, heard from the second
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace engine
