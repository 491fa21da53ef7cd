// Interfaces built from prefab files, with buttons bound to operations by name, driven by an input script
// that taps widgets by their object path.
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// Stands in for a level controller with an operation bound to the pause button.
class LevelStub : public Component {
public:
    int pauses = 0;
    // The operation is registered per instance, under the exact name that the prefab's onClick
    // gives as "method". The lambda captures this, so a click counts on the very component that
    // registered it.
    LevelStub() { RegisterInvokable("OnPauseLevel", [this] { ++pauses; }); }
};

// The "ref" values are object paths starting at the root's name, so renaming IngameCanvas, Level,
// Controls, Volume or Fill breaks these references as well as the Find calls in the tests. "Image"
// is the type name under which UiImage is looked up.
const char* const kIngameCanvas = R"({
  "name": "IngameCanvas",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "sortingOrder": 2},
    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
    {"type": "CanvasGroup", "alpha": 0.5}
  ],
  "children": [
    {"name": "Level", "components": [{"type": "LevelStub"}]},
    {"name": "Controls", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
       {"name": "Pause",
        "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "sizeDelta": [120, 120], "anchoredPosition": [-30, -30]},
          {"type": "Image", "color": "#ffcc00"},
          {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
           "onClick": [{"target": {"ref": "IngameCanvas/Level"}, "component": "LevelStub", "method": "OnPauseLevel"}]}
        ],
        "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "Pause", "fontSize": 28, "alignment": 4, "raycastTarget": false}]}
        ]},
       {"name": "Volume",
        "components": [
          {"type": "RectTransform", "sizeDelta": [600, 40]},
          {"type": "Slider", "fillRect": {"ref": "IngameCanvas/Controls/Volume/Fill"}, "minValue": 0, "maxValue": 10,
           "wholeNumbers": true, "value": 7}
        ],
        "children": [
          {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": 3, "fillMethod": 0}]}
        ]}
     ]}
  ]
})";

class UiPrefabTest : public UiFixture {
protected:
    // The base set-up runs first because it registers the UI components and loads the scene.
    // LevelStub has to be registered before a prefab that names it is instantiated, and the UI
    // folder must exist before the file is opened. The ofstream is a temporary, so the file is
    // flushed and closed at the end of that statement, before a test reads it.
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Get().Add<LevelStub>("LevelStub");
        root = temp.Path();
        std::filesystem::create_directories(root / "UI");
        Resources::SetDataRoot(root);
        std::ofstream(root / "UI" / "IngameCanvas.json") << kIngameCanvas;
    }
    void TearDown() override { UiFixture::TearDown(); }
    testsupport::TempDirectory temp{"velmora-ui"};
    std::filesystem::path root;
};

TEST_F(UiPrefabTest, APrefabBuildsTheInterfaceWithEveryFieldSet) {
    GameObject* canvas = Resources::Instantiate("UI/IngameCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 2);
    EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    GameObject* pause = scene->Find("IngameCanvas/Controls/Pause");
    ASSERT_NE(pause, nullptr);
    // 0xcc is 204, and 204 / 255 = 0.8. The hex string carries no alpha, which then becomes 1.
    EXPECT_EQ(pause->GetComponent<UiImage>()->color, (Color{1.0f, 0.8f, 0.0f, 1.0f}));
    Button* button = pause->GetComponent<Button>();
    EXPECT_EQ(button->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The prefab gives the button no target graphic, so it has to pick up the image on its own
    // object.
    EXPECT_EQ(button->targetGraphic.Get(), pause->GetComponent<UiImage>());
    Text* label = scene->Find("IngameCanvas/Controls/Pause/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Pause");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    Slider* volume = scene->Find("IngameCanvas/Controls/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->GetValue(), 7.0f);
    // The fill is a filled image, so the slider drives its fill amount.
    EXPECT_FLOAT_EQ(scene->Find("IngameCanvas/Controls/Volume/Fill")->GetComponent<UiImage>()->fillAmount, 0.7f);

    // Matching the height on 960 × 540: scale 0.5; the pause button's top-right corner sits 15 pixels in.
    Canvas::UpdateAllLayouts();
    // Anchor and pivot are both (1, 1), so this corner is the anchored position itself: -30 units
    // × 0.5 = -15 pixels on each axis, whatever the button's size.
    const auto corners = pause->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 960.0f - 15.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 540.0f - 15.0f, 1e-3f);
    // The group's alpha reaches every graphic's vertices.
    UiMesh mesh;
    // Only the group holds the 0.5; the graphics' own colours are untouched, so the fade has to be
    // multiplied in while the mesh is built.
    canvas->GetComponent<Canvas>()->BuildMesh(mesh);
    ASSERT_FALSE(mesh.quads.empty());
    EXPECT_FLOAT_EQ(mesh.quads.front().vertices[0].color.a, 0.5f);
}

TEST_F(UiPrefabTest, AScriptTapsAWidgetByItsPathAndTheBoundOperationRuns) {
    ASSERT_NE(Resources::Instantiate("UI/IngameCanvas"), nullptr);
    LevelStub* level = scene->Find("IngameCanvas/Level")->GetComponent<LevelStub>();
    std::vector<std::string> errors;
    // Paths are not checked while parsing: the script is accepted although its third line names an
    // object that does not exist. That line fails only when it falls due, and the file name given
    // here appears in the error.
    std::optional<InputScript> script = InputScript::Parse(
        "0.1 touch down 0 IngameCanvas/Controls/Pause\n"
        "0.2 touch up 0 IngameCanvas/Controls/Pause\n"
        "0.3 touch down 1 IngameCanvas/Controls/Missing\n",
        "pause.txt", errors);
    ASSERT_TRUE(script);
    InputScriptPlayer player(*script, EventSystem::LocateWidget);
    // This replaces the fixture's hook, so events queued with Down, Move or Up would not be
    // delivered in this test. It captures the local player by reference, so frames may run only
    // while this body is active.
    engine.SetInputHook([&] {
        EventSystem::RunInputStep([&] { player.InjectDue(engine.GetTime().unscaledTime); }, engine.GetTime().unscaledDeltaTime);
    });
    LogCapture capture;
    // Eleven frames make about 0.183 s: the press at 0.1 s has gone in, the release at 0.2 s has
    // not, and a press alone must not count as a click.
    engine.RunFrames(11);
    EXPECT_EQ(level->pauses, 0);
    engine.RunFrames(1);  // frame 12 = 0.2 s: the release completes the click
    EXPECT_EQ(level->pauses, 1);
    // Frame 22 is about 0.367 s, past the third line's 0.3 s. The failed lookup is collected in
    // the player instead of stopping the run.
    engine.RunFrames(10);
    ASSERT_EQ(player.GetErrors().size(), 1u);
    EXPECT_EQ(player.GetErrors()[0], "pause.txt:3: no widget 'IngameCanvas/Controls/Missing': no object at that path");

    // An inactive widget cannot be tapped by path.
    scene->Find("IngameCanvas/Controls")->SetActive(false);
    // Only the parent was switched off, so Pause is refused because of its ancestor's state, not
    // its own.
    std::string why;
    EXPECT_FALSE(EventSystem::LocateWidget("IngameCanvas/Controls/Pause", why));
    EXPECT_EQ(why, "the widget is inactive");
    // Level is a child of the canvas object but has no RectTransform, so lying below a canvas is
    // not enough to be tapped.
    EXPECT_FALSE(EventSystem::LocateWidget("IngameCanvas/Level", why));
    EXPECT_EQ(why, "the object is not an interface element under a canvas");
}

TEST_F(UiPrefabTest, BadInterfaceFieldsAndBrokenBindingsGiveOneClearLine) {
    // The misspelt key is intentional. An unknown field makes the whole prefab fail, so the result
    // is null and not an object with the field left out.
    std::ofstream(root / "UI" / "Bad.json") << R"({"name": "Bad", "components": [{"type": "Image", "fillAmmount": 1}]})";
    LogCapture capture;
    EXPECT_EQ(Resources::Instantiate("UI/Bad"), nullptr);
    EXPECT_TRUE(capture.Contains("Image has no field 'fillAmmount'"));

    // A bound operation that does not exist is reported when the button is clicked; the click goes on.
    std::ofstream(root / "UI" / "Unbound.json") << R"({"name": "Unbound", "components": [
        {"type": "Canvas"}, {"type": "LevelStub"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": "Unbound"}, "component": "LevelStub", "method": "NoSuchThing"}]}]})";
    // The method name is not checked on loading, so the prefab with the broken binding still
    // instantiates.
    GameObject* unbound = Resources::Instantiate("UI/Unbound");
    ASSERT_NE(unbound, nullptr);
    int clicks = 0;
    // This listener is added after the prefab's own binding, so its count shows that the failed
    // binding does not keep the remaining listeners from running.
    unbound->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    unbound->GetComponent<Button>()->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(capture.Contains("LevelStub on 'Unbound' has no operation 'NoSuchThing'"));
}

}  // namespace
}  // namespace engine
