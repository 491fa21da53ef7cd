// A headless scene with canvases, widgets and a frame driver that feeds SDL events through the input step.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <SDL_events.h>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"

namespace engine {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreen(960, 540);
        Input::Reset();
        EventSystem::Reset();
        RegisterUiComponents();
        engine.GetSceneManager().Register("Ui", 0, [](Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Ui"));
        scene = engine.GetSceneManager().GetActiveScene();
        engine.SetInputHook([this] {
            EventSystem::RunInputStep(
                [this] {
                    for (const SDL_Event& e : pending) Input::HandleEvent(e);
                    pending.clear();
                },
                engine.GetTime().unscaledDeltaTime);
        });
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
    }

    static void SetScreen(int width, int height) { Device::SetScreen(width, height, 96.0f); }

    // A root canvas scaled against a reference resolution.
    GameObject* MakeCanvas(const char* name, glm::vec2 reference = {1920, 1080}, float match = 0.0f, int sortingOrder = 0) {
        GameObject* object = scene->CreateGameObject(name);
        object->AddComponent<RectTransform>();
        Canvas* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        CanvasScaler* scaler = object->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        return object;
    }

    // An element with a plain image: anchored at `anchor` (min = max), pivot at its centre unless given.
    GameObject* MakeWidget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 position = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject* object = scene->CreateGameObject(name, &parent->GetTransform());
        RectTransform* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->pivot = pivot;
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(position);
        object->AddComponent<UiImage>();
        return object;
    }

    // Finger events at screen pixels (origin bottom left), as SDL would deliver them for this window.
    static SDL_Event FingerEvent(Uint32 type, int finger, glm::vec2 screen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = screen.x / static_cast<float>(Device::ScreenWidth());
        e.tfinger.y = (static_cast<float>(Device::ScreenHeight()) - screen.y) / static_cast<float>(Device::ScreenHeight());
        return e;
    }
    void Down(int finger, glm::vec2 screen) { pending.push_back(FingerEvent(SDL_FINGERDOWN, finger, screen)); }
    void Move(int finger, glm::vec2 screen) { pending.push_back(FingerEvent(SDL_FINGERMOTION, finger, screen)); }
    void Up(int finger, glm::vec2 screen) { pending.push_back(FingerEvent(SDL_FINGERUP, finger, screen)); }

    // One frame of 1/60 s; queued events arrive in its input step.
    void Frame() { engine.Frame(1.0f / 60.0f); }
    void Tap(glm::vec2 screen) {
        Down(0, screen);
        Frame();
        Up(0, screen);
        Frame();
    }

    Engine engine;
    Scene* scene = nullptr;
    std::vector<SDL_Event> pending;
};

}  // namespace engine
