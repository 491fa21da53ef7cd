// The demo scene's layout.
#include "app/demo/EngineDemo.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/demo/EngineDemoController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;

// Builds the demo scene entirely in code. Register hands Build to the scene manager; Build lays
// out light, cameras, props and the car through small helpers that each create one object or one
// assembly, then fills in the controller and lastly adds the interface. The controller has to
// exist before the interface, whose callbacks act on it and whose slider starts from its speed.
// One paint material is shared by the car, two boxes and the controller.
std::shared_ptr<Material> Flat(const Color& color, const char* name) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->SetColor(color);
    return material;
}

// `position` is local to `parent`, or a scene position when that is null. Mesh and material are
// shared pointers, so one of either can serve many objects.
GameObject* AddMesh(engine::Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                    const glm::vec3& position, engine::Transform* parent = nullptr) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->GetTransform().SetLocalPosition(position);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return object;
}

// An interface element under `parent`: anchored at `anchor` (fractions of the parent), placed by its pivot.
engine::RectTransform* AddRect(engine::Scene& scene, const char* name, engine::Transform& parent, const glm::vec2& anchor,
                               const glm::vec2& pivot, const glm::vec2& position, const glm::vec2& size) {
    GameObject* object = scene.CreateGameObject(name, &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With both anchors on one point, sizeDelta is the element's own size. Callers that want it to
    // stretch move anchorMax afterwards, and sizeDelta then becomes an amount added to the
    // anchored span.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

// Fills its parent's rectangle.
engine::RectTransform* Stretch(engine::Scene& scene, const char* name, engine::Transform& parent) {
    engine::RectTransform* rect = AddRect(scene, name, parent, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Spreads the anchors over the whole parent; as sizeDelta stays zero, the element gets exactly
    // the parent's size and follows it.
    rect->anchorMax = {1, 1};
    return rect;
}

engine::UiImage* AddImage(GameObject& object, std::shared_ptr<engine::Sprite> sprite, const Color& color, bool sliced) {
    auto* image = object.AddComponent<engine::UiImage>();
    image->sprite = std::move(sprite);
    image->color = color;
    // Sliced keeps the corners inside the sprite's border at their own size while the middle
    // stretches, which suits the rounded rectangle; the round handle has no border and uses
    // Simple.
    image->type = sliced ? engine::UiImage::Type::Sliced : engine::UiImage::Type::Simple;
    return image;
}

engine::Text* AddLabel(engine::Scene& scene, engine::Transform& parent, const char* text, int size, engine::TextAnchor alignment) {
    // The text gets its own child object filling `parent`, so it can sit over an image that the
    // parent carries.
    engine::RectTransform* rect = Stretch(scene, "Label", parent);
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    // White suits the coloured button; the captions that stand on the bare scene replace it
    // through the returned pointer.
    label->color = Color::White();
    return label;
}

// The demo's interface: a title, a button that steps the shared paint, a slider for the turntable's speed.
void BuildInterface(engine::Scene& scene, EngineDemoController& controller) {
    GameObject* canvasObject = scene.CreateGameObject("DemoCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The positions and sizes below are laid out for a screen of 1280 by 720; the scaler fits them
    // to the real one, weighing width and height equally.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    engine::Transform& canvas = canvasObject->GetTransform();

    auto panel = engine::Resources::Load<engine::Texture>("UI/Sprites/RoundedRect");
    // A texture that did not load leaves the sprite null, and the images are still created with
    // their colours.
    std::shared_ptr<engine::Sprite> rounded = panel ? engine::Sprite::Whole(panel, panel->GetWidth(), panel->GetHeight()) : nullptr;
    // Set once here, because the button, the track and the fill all share this sprite.
    if (rounded) rounded->border = {20, 20, 20, 20};
    auto circleTexture = engine::Resources::Load<engine::Texture>("UI/Sprites/Circle");
    std::shared_ptr<engine::Sprite> circle =
        circleTexture ? engine::Sprite::Whole(circleTexture, circleTexture->GetWidth(), circleTexture->GetHeight()) : nullptr;

    // Anchor and pivot are both the top left corner and y grows upward, so (24, -18) puts the
    // title's corner 24 to the right of and 18 below the canvas corner.
    engine::RectTransform* title = AddRect(scene, "Title", canvas, {0, 1}, {0, 1}, {24, -18}, {600, 48});
    AddLabel(scene, title->GetTransform(), "Velmora engine demo", 30, engine::TextAnchor::MiddleLeft)->color =
        Color{0.10f, 0.14f, 0.22f, 1};

    engine::RectTransform* buttonRect = AddRect(scene, "PaintButton", canvas, {0, 0}, {0, 0}, {32, 32}, {220, 76});
    AddImage(buttonRect->GetGameObject(), rounded, Color{0.13f, 0.42f, 0.86f, 1}, true);
    auto* button = buttonRect->GetGameObject().AddComponent<engine::Button>();
    AddLabel(scene, buttonRect->GetTransform(), "Paint", 34, engine::TextAnchor::MiddleCenter);
    // Both listeners keep this reference instead of a plain pointer and test it at each call, so
    // they do nothing when it no longer yields a controller.
    engine::Ref<EngineDemoController> target(&controller);
    button->onClick.AddListener([target] {
        if (EngineDemoController* demo = target.Get()) demo->NextPaint();
    });

    // Slider: a track, a fill area with its fill, and a handle area with a round handle.
    engine::RectTransform* sliderRect = AddRect(scene, "SpeedSlider", canvas, {0, 0}, {0, 0}, {290, 44}, {360, 52});
    engine::RectTransform* track = AddRect(scene, "Background", sliderRect->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 16});
    // Spreads the anchors sideways only: the track takes the slider's full width of 360, while its
    // height stays 16, centred at half height.
    track->anchorMax = {1, 0.5f};
    AddImage(track->GetGameObject(), rounded, Color{0.08f, 0.10f, 0.14f, 0.55f}, true);
    // The -26 counts against the stretched width: 360 - 26 = 334, centred, which leaves 13 free at
    // either end.
    engine::RectTransform* fillArea = AddRect(scene, "Fill Area", sliderRect->GetTransform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-26, 16});
    fillArea->anchorMax = {1, 0.5f};
    engine::RectTransform* fill = Stretch(scene, "Fill", fillArea->GetTransform());
    AddImage(fill->GetGameObject(), rounded, Color{1.0f, 0.74f, 0.16f, 1}, true);
    engine::RectTransform* handleArea = Stretch(scene, "Handle Slide Area", sliderRect->GetTransform());
    // Takes 20 off each side, 360 - 40 = 320, so the 44 wide handle, centred on its point, stays
    // nearly within the slider at both ends.
    handleArea->sizeDelta = {-40, 0};
    // The slider stretches the handle over its area's height: -8 leaves it 44 high.
    engine::RectTransform* handle = AddRect(scene, "Handle", handleArea->GetTransform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, -8});
    AddImage(handle->GetGameObject(), circle, Color::White(), false);
    auto* slider = sliderRect->GetGameObject().AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0.0f;
    slider->maxValue = 90.0f;
    // Shows the controller's starting speed without raising onValueChanged; after this the value
    // travels the other way, from slider to controller, through the listener below.
    slider->SetValueWithoutNotify(controller.turntableDegreesPerSecond);
    slider->onValueChanged.AddListener([target](float degreesPerSecond) {
        if (EngineDemoController* demo = target.Get()) demo->turntableDegreesPerSecond = degreesPerSecond;
    });
    // The slider reaches from 44 up to 44 + 52 = 96, so the caption sits right on top of it with
    // the same left edge and width.
    engine::RectTransform* caption = AddRect(scene, "Caption", canvas, {0, 0}, {0, 0}, {290, 96}, {360, 30});
    AddLabel(scene, caption->GetTransform(), "Turntable speed", 22, engine::TextAnchor::MiddleLeft)->color =
        Color{0.10f, 0.14f, 0.22f, 1};
}

}  // namespace

void EngineDemo::Register(engine::SceneManager& scenes) { scenes.Register(kSceneName, kBuildIndex, &EngineDemo::Build); }

// `position` is the centre and `size` is applied as a scale to the built-in box. To stand on the
// ground a box needs half its height as y: CrateA is 1.2 high and sits at 0.6.
GameObject* EngineDemo::AddBox(engine::Scene& scene, const char* name, const glm::vec3& position, const glm::vec3& size,
                               std::shared_ptr<Material> material) {
    GameObject* box = AddMesh(scene, name, Mesh::Builtin("Builtin/Box"), std::move(material), position);
    box->GetTransform().SetLocalScale(size);
    return box;
}

// The car's origin lies on the ground between the wheels and its front faces +z, so a caller
// places it by the surface it stands on.
GameObject* EngineDemo::BuildCar(engine::Scene& scene, const char* name, std::shared_ptr<Material> paint,
                                 engine::Transform* parent) {
    // These meshes and materials are made on the first call and reused by every later car, so
    // changing one changes all cars. Only the paint comes from the caller.
    static const std::shared_ptr<Mesh> body = Mesh::RoundedBox({1.8f, 0.62f, 4.2f}, 0.22f, 2);
    static const std::shared_ptr<Mesh> cabin = Mesh::RoundedBox({1.5f, 0.58f, 2.1f}, 0.2f, 2);
    static const std::shared_ptr<Mesh> wheel = Mesh::Cylinder(0.36f, 0.28f, 18, true);
    static const std::shared_ptr<Mesh> light = Mesh::Box({0.42f, 0.12f, 0.05f});
    static const std::shared_ptr<Material> glass = Flat({0.16f, 0.20f, 0.26f, 1}, "Glass");
    static const std::shared_ptr<Material> tyre = Flat({0.10f, 0.10f, 0.11f, 1}, "Tyre");
    static const std::shared_ptr<Material> headlight = Flat({1.0f, 0.97f, 0.85f, 1}, "Headlight");
    static const std::shared_ptr<Material> taillight = Flat({0.75f, 0.06f, 0.05f, 1}, "Taillight");

    GameObject* car = scene.CreateGameObject(name, parent);
    engine::Transform& root = car->GetTransform();
    // The parts overlap slightly so that no gap shows: the body spans 0.31 to 0.93 in height, the
    // cabin 0.86 to 1.44 and the roof 1.41 to 1.51.
    AddMesh(scene, "Body", body, paint, {0, 0.62f, 0}, &root);
    AddMesh(scene, "Cabin", cabin, glass, {0, 1.15f, -0.25f}, &root);
    AddMesh(scene, "Roof", Mesh::RoundedBox({1.46f, 0.1f, 1.7f}, 0.05f, 1), paint, {0, 1.46f, -0.3f}, &root);
    const float wx = 0.86f, wz = 1.35f;
    const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // Odd i goes to +x and i below 2 to the front, in step with the names: 1 is front right, 2
        // is rear left. The height equals the wheel's radius, 0.36, so the tyres touch the ground.
        GameObject* w = AddMesh(scene, wheelNames[i], wheel, tyre, {i % 2 ? wx : -wx, 0.36f, i < 2 ? wz : -wz}, &root);
        // The cylinder's axis is upright; a quarter turn about z lays it along the axle.
        w->GetTransform().SetLocalEulerAngles({0, 0, 90});
    }
    for (float side : {-0.55f, 0.55f}) {
        // The body is 4.2 long and ends at 2.1, so a lamp 0.05 thick centred there stands out by
        // half its depth; at the rear it is the same at -2.1.
        AddMesh(scene, "Headlight", light, headlight, {side, 0.72f, 2.1f}, &root);
        AddMesh(scene, "Taillight", light, taillight, {side, 0.74f, -2.1f}, &root);
    }
    return car;
}

void EngineDemo::Build(engine::Scene& scene) {
    auto crate = engine::Resources::Load<Material>("Materials/Demo/Crate");
    auto concrete = engine::Resources::Load<Material>("Materials/Demo/Concrete");
    auto paint = engine::Resources::Load<Material>("Materials/Demo/CarPaint");
    // A material that did not load is replaced by a flat colour, so the scene still builds and the
    // code below can count on three non-null materials.
    if (!crate) crate = Flat({0.91f, 0.86f, 0.77f, 1}, "Crate");
    if (!concrete) concrete = Flat({0.73f, 0.74f, 0.76f, 1}, "Concrete");
    if (!paint) paint = Flat(Color::White(), "CarPaint");

    GameObject* environment = scene.CreateGameObject("Environment");
    environment->AddComponent<engine::RenderSettings>();

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->GetTransform().SetLocalEulerAngles({42, 125, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->shadowDistance = 32.0f;

    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->GetTransform().SetLocalPosition({0.0f, 7.5f, -11.5f});
    // Aims from behind and above at a point just in front of the turntable's centre, which lies at
    // z 4.
    cameraObject->GetTransform().LookAt({0.0f, 0.6f, 3.5f});
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = 55.0f;
    cameraObject->AddComponent<engine::AudioListener>();

    // A second camera draws a view from behind the slots into the top-right corner (as a rear view does).
    GameObject* rearObject = scene.CreateGameObject("Rear Camera");
    rearObject->GetTransform().SetLocalPosition({0.0f, 3.0f, 15.0f});
    rearObject->GetTransform().LookAt({0.0f, 0.5f, 4.0f});
    auto* rear = rearObject->AddComponent<engine::Camera>();
    rear->depth = 1.0f;
    // Fractions of the screen, as x, y, width and height: 0.74 + 0.24 = 0.98 and 0.71 + 0.26 =
    // 0.97, which leaves a narrow margin at the right and the top.
    rear->rect = {0.74f, 0.71f, 0.24f, 0.26f};
    rear->fieldOfView = 50.0f;

    // Plain asphalt: an untextured ground costs a texture read less per pixel, which software GL feels most.
    auto ground = Flat({0.47f, 0.47f, 0.49f, 1}, "Asphalt");
    // The ground receives shadows but has nothing beneath it to cast one on, so it is left out of
    // the casters.
    AddMesh(scene, "Ground", Mesh::Plane(120.0f, 120.0f, 1.0f, 16), ground, {0, 0, 0})->GetComponent<MeshRenderer>()->castShadows = false;

    // Walls around the lot.
    AddBox(scene, "Wall Back", {0, 0.6f, 13.0f}, {26.0f, 1.2f, 0.5f}, concrete);
    // 20 long and centred at z 3, the side walls run from -7 to 13, where they meet the back wall;
    // the side towards the main camera stays open.
    AddBox(scene, "Wall Left", {-13.0f, 0.6f, 3.0f}, {0.5f, 1.2f, 20.0f}, concrete);
    AddBox(scene, "Wall Right", {13.0f, 0.6f, 3.0f}, {0.5f, 1.2f, 20.0f}, concrete);

    // Crates sharing one material; the red one differs only by its property block.
    GameObject* redBox = AddBox(scene, "RedBox", {-4.6f, 0.75f, 1.5f}, {1.5f, 1.5f, 1.5f}, crate);
    AddBox(scene, "CrateA", {4.6f, 0.6f, 1.0f}, {1.2f, 1.2f, 1.2f}, crate);
    AddBox(scene, "CrateB", {5.8f, 0.5f, 3.6f}, {1.0f, 1.0f, 1.0f}, crate)->GetTransform().SetLocalEulerAngles({0, 25, 0});
    AddBox(scene, "CrateC", {-6.2f, 0.5f, 4.8f}, {1.0f, 1.0f, 1.0f}, crate)->GetTransform().SetLocalEulerAngles({0, -15, 0});
    AddMesh(scene, "Ramp", Mesh::Wedge({2.4f, 0.7f, 2.6f}), concrete, {7.5f, 0.35f, 7.5f});

    // The car on a turntable, and two boxes in the same shared paint.
    GameObject* turntable = AddMesh(scene, "Turntable", Mesh::Cylinder(3.1f, 0.12f, 48, true),
                                    Flat({0.30f, 0.31f, 0.34f, 1}, "Turntable"), {0, 0.06f, 4.0f});
    // As a child of the turntable the car turns with it, and its position and angles below are
    // relative to the turntable's centre.
    GameObject* car = BuildCar(scene, "DemoCar", paint, &turntable->GetTransform());
    // Half the turntable's thickness of 0.12, which puts the wheels on its upper face.
    car->GetTransform().SetLocalPosition({0, 0.06f, 0});
    car->GetTransform().SetLocalEulerAngles({0, 30, 0});
    AddMesh(scene, "PaintBoxA", Mesh::RoundedBox({0.9f, 0.9f, 0.9f}, 0.15f, 2), paint, {-2.6f, 0.45f, -2.0f});
    AddMesh(scene, "PaintBoxB", Mesh::RoundedBox({0.9f, 0.9f, 0.9f}, 0.15f, 2), paint, {2.6f, 0.45f, -2.0f});

    // Parking slots: the target in green, the others in the markings' yellow.
    auto slotTexture = engine::Resources::Load<engine::Texture>("Textures/Markings/Slot");
    const float slotX[3] = {-3.2f, 0.0f, 3.2f};
    const char* slotNames[3] = {"Slot1", "Slot2", "Slot3"};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = scene.CreateGameObject(slotNames[i]);
        // The slots end up at x 3.2, 6.4 and 9.6, beside the turntable; being 2.6 wide, they have
        // 0.6 between them. The 0.01 lifts them off the ground, as surfaces at equal depth would
        // flicker.
        slot->GetTransform().SetLocalPosition({slotX[i] + 6.4f, 0.01f, 9.4f});
        // Tips the upright sprite flat, so its length of 5.2 runs along z.
        slot->GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto* sprite = slot->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = slotTexture;
        sprite->size = {2.6f, 5.2f};
        sprite->color = i == 0 ? Color{0, 1, 0, 1} : Color{1, 0.92156863f, 0.015686275f, 1};
    }
    for (int i = 0; i < 4; ++i) {
        // Four posts, 1.4 apart from x -9.5 to -5.3, at half their height of 0.9.
        AddMesh(scene, "Bollard", Mesh::Cylinder(0.16f, 0.9f, 12, false), Flat({0.95f, 0.45f, 0.08f, 1}, "Bollard"),
                {-9.5f + static_cast<float>(i) * 1.4f, 0.45f, 10.5f});
    }

    GameObject* controllerObject = scene.CreateGameObject("DemoController");
    auto* controller = controllerObject->AddComponent<EngineDemoController>();
    // The same material the car and both paint boxes hold, not a copy, so a change to it shows on
    // all of them at once.
    controller->paint = paint;
    for (int id = 1; id <= 8; ++id) {
        // A texture that did not load is skipped: the list holds no null entries and keeps the
        // order of the ids, but may be shorter than eight or empty.
        if (auto texture = engine::Resources::Load<engine::Texture>("Textures/Paint/Paint" + std::to_string(id))) {
            controller->paints.push_back(texture);
        }
    }
    // The controller gets this box's renderer and not its material, because the other crates share
    // that material and would change colour too.
    controller->tinted = redBox->GetComponent<MeshRenderer>();
    controller->turntable = turntable;
    BuildInterface(scene, *controller);

    // The car's engine idles on the turntable: a looping, fully positional sound.
    auto* idle = car->AddComponent<engine::AudioSource>();
    idle->SetClip(engine::Resources::Load<engine::AudioClip>("Sounds/EngineIdle"));
    idle->SetLoop(true);
    idle->SetSpatialBlend(1.0f);
    // The listener is on the main camera, about 17 units from the car, which lies between the two
    // distances set here, 3 and 40.
    idle->SetMinDistance(3.0f);
    idle->SetMaxDistance(40.0f);
    idle->SetVolume(0.8f);
    // Started last, once the clip, looping, distances and volume are in place.
    idle->Play();
}

}  // namespace app
