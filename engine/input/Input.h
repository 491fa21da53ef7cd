// The input state of the current frame: touches (fingers and the mouse as one touch), keys, named axes and
// the device's acceleration, fed with SDL events by the platform layer and by input scripts.
#pragma once

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/Touch.h"

namespace engine {

class VirtualAxis;

class Input {
public:
    // The mouse's touch never collides with a finger's id.
    static constexpr int kMouseFingerId = -1;

    // --- The input step (frame step 1) calls these in order: ---
    // Ends last frame's ended touches, turns began/moved ones stationary and clears per-frame key edges.
    static void BeginFrame();
    // One platform (or synthetic) event. Finger coordinates are SDL's normalised window coordinates; mouse
    // coordinates are window pixels; both become screen pixels (origin bottom left) using Device's screen size.
    // Mouse events SDL synthesises from touches, and touches it synthesises from the mouse, are ignored.
    static void HandleEvent(const SDL_Event& event);
    // After the frame's events: axes advance by `unscaledSeconds` (they keep working while time is paused).
    static void Update(float unscaledSeconds);
    // Forgets every touch, key and axis value (tests, and a lost window focus).
    static void Reset();

    // --- Touches, in the order they began; ended and cancelled ones stay for the frame they end in. ---
    [[nodiscard]] static int TouchCount();
    // Asserts that index < TouchCount().
    [[nodiscard]] static const Touch& GetTouch(int index);
    [[nodiscard]] static const std::vector<Touch>& Touches();
    // Whether the left mouse button produces a touch (on by default; a phone build has no mouse).
    static void SetMouseActsAsTouch(bool enabled);
    [[nodiscard]] static glm::vec2 MousePosition();
    // The mouse wheel's vertical notches this frame: positive rolled away from the user (zoom in), negative towards.
    [[nodiscard]] static float MouseScroll();

    // --- Keys by SDL key name ("Up", "Left", "Space", "W", "Left Shift") or key code. ---
    // Held now / pressed this frame / released this frame. An unknown name logs once and reads false.
    [[nodiscard]] static bool GetKey(std::string_view name);
    [[nodiscard]] static bool GetKeyDown(std::string_view name);
    [[nodiscard]] static bool GetKeyUp(std::string_view name);
    [[nodiscard]] static bool GetKey(SDL_Keycode key);
    [[nodiscard]] static bool GetKeyDown(SDL_Keycode key);
    [[nodiscard]] static bool GetKeyUp(SDL_Keycode key);
    [[nodiscard]] static bool AnyKey();
    // SDLK_UNKNOWN for a name SDL does not know.
    [[nodiscard]] static SDL_Keycode KeyFromName(std::string_view name);

    // --- Named axes: "Horizontal" (Right/D positive, Left/A negative), "Vertical" (Up/W, Down/S). ---
    // Smoothed value in -1..1; an unknown name logs once and reads 0.
    [[nodiscard]] static float GetAxis(std::string_view name);
    // -1, 0 or 1 from the keys held now, unsmoothed.
    [[nodiscard]] static float GetAxisRaw(std::string_view name);
    // The axis itself, to tune gravity or sensitivity; null when unknown.
    [[nodiscard]] static VirtualAxis* FindAxis(std::string_view name);

    // --- Device acceleration in g (device axes), zero where the device has no accelerometer. ---
    [[nodiscard]] static glm::vec3 Acceleration();
    // Opens the first accelerometer when SDL's sensor subsystem is running; false otherwise.
    static bool OpenAccelerometer();
    // Which SDL sensor instance reports acceleration (OpenAccelerometer sets it; tests set their own).
    static void UseAccelerometer(int sensorInstanceId);
};

}  // namespace engine
