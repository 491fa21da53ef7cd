// Turns the frame's touches into pointer events on interface widgets: for each touch (every finger and the
// mouse independently) it finds the topmost raycast target over all canvases and sends down, up, click,
// enter/exit and drag moments to the handlers on that object or above it (see PointerHandlers.h).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
class Graphic;
struct PointerEventData;

class EventSystem {
public:
    // The whole input step (frame step 1): Input::BeginFrame, `pumpEvents` (which hands platform and scripted
    // events to Input::HandleEvent), Input::Update, then Process.
    static void RunInputStep(const std::function<void()>& pumpEvents, float unscaledSeconds);
    // Lays out every canvas for the Device's screen, then dispatches this frame's touches.
    static void Process();
    // Forgets every pointer's state without sending events (tests; scene teardown needs nothing).
    static void Reset();

    // The topmost raycast target under the screen point over all canvases (highest sorting order first); null
    // over nothing. Uses the layout of the last Process or Canvas::UpdateAllLayouts.
    [[nodiscard]] static Graphic* Raycast(const glm::vec2& screen);
    // The state of a pointer that is down now; null otherwise.
    [[nodiscard]] static const PointerEventData* GetPointer(int pointerId);
    // Whether the pointer is over a raycast target.
    [[nodiscard]] static bool IsPointerOverGameObject(int pointerId);

    // Pixels a pointer must move from where it went down before a drag begins.
    static void SetDragThreshold(float pixels);
    [[nodiscard]] static float GetDragThreshold();

    // The centre of the widget at an object path ("IngameCanvas/Controls/Gas") in the loaded scenes, in screen
    // pixels: the widget locator of input scripts. Nullopt with `why` when the path names no active element
    // under a canvas.
    [[nodiscard]] static std::optional<glm::vec2> LocateWidget(const std::string& path, std::string& why);
};

}  // namespace engine
