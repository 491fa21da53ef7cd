// Input state: SDL finger, mouse, keyboard, window and sensor events become touches, keys, axes and acceleration.
#include "engine/input/Input.h"

#include <SDL.h>
#include <SDL_sensor.h>
#include <SDL_touch.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/VirtualAxis.h"

namespace engine {
namespace {

// One finger (or the mouse) from its down event until the frame after its up event.
struct Slot {
    // SDL finger ids are matched together with their device, so equal ids on two touch devices
    // stay two fingers.
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    bool isMouse = false;
    bool endPending = false;  // went up in the frame it began: it reports Ended in the next frame
    // Position when the frame began, or the down position for a new touch. Deltas are measured
    // from here, not from the previous event.
    glm::vec2 frameStart{0.0f};
    Touch touch;
};

// The single store behind every Input function. Events edit `slots` and the key sets, Publish
// copies the slots' touches into `touches`, and the getters read the result. `held` lasts across
// frames, while `pressed`, `released` and `mouseScroll` are emptied by BeginFrame.
struct InputState {
    std::vector<Slot> slots;
    std::vector<Touch> touches;
    bool mouseActsAsTouch = true;
    glm::vec2 mousePosition{0.0f};
    float mouseScroll = 0.0f;  // wheel notches this frame, away from the user positive
    std::unordered_set<SDL_Keycode> held, pressed, released;
    std::unordered_map<std::string, SDL_Keycode> keyNames;
    // Holds whole messages rather than bare names, so a key and an axis with the same wrong name
    // are each reported once.
    std::unordered_set<std::string> reportedNames;
    std::vector<VirtualAxis> axes;
    glm::vec3 acceleration{0.0f};
    // Sensor events with another instance id are dropped. SDL's instance ids are not negative, so
    // -1 lets none through.
    int accelerometerId = -1;
    SDL_Sensor* accelerometer = nullptr;

    InputState() { axes = DefaultAxes(); }

    // Shared by the constructor and Reset, so both give the same two axes.
    static std::vector<VirtualAxis> DefaultAxes() {
        VirtualAxis horizontal;
        horizontal.name = "Horizontal";
        horizontal.positiveKeys = {SDLK_RIGHT, SDLK_d};
        horizontal.negativeKeys = {SDLK_LEFT, SDLK_a};
        VirtualAxis vertical;
        vertical.name = "Vertical";
        vertical.positiveKeys = {SDLK_UP, SDLK_w};
        vertical.negativeKeys = {SDLK_DOWN, SDLK_s};
        return {horizontal, vertical};
    }
};

InputState& State() {
    static InputState state;
    return state;
}

// Rebuilds the public list from the slots, in the order the touches began. It must run after any
// change to a slot, or callers keep seeing the old touches.
void Publish() {
    InputState& s = State();
    s.touches.clear();
    for (const Slot& slot : s.slots) s.touches.push_back(slot.touch);
}

// Window pixels (origin top left) to screen pixels (origin bottom left).
glm::vec2 FromWindow(float x, float y) { return {x, static_cast<float>(Device::ScreenHeight()) - y}; }

// Gives fingers small, reusable ids in place of SDL's own. A finger that ended keeps its id until
// BeginFrame erases its slot: with 0 and 1 down, lifting 0 frees id 0 for a press in the next
// frame, while a press in the same frame gets 2.
int LowestFreeFingerId() {
    for (int id = 0;; ++id) {
        const bool taken = std::any_of(State().slots.begin(), State().slots.end(),
                                       [&](const Slot& slot) { return !slot.isMouse && slot.touch.fingerId == id; });
        if (!taken) return id;
    }
}

// Finds the slot still being touched. Finished slots stay in the list until BeginFrame, so they
// are skipped here; otherwise a quick second press of the same finger would be taken for the
// first. For the mouse, device and finger are ignored and callers pass 0.
Slot* FindSlot(bool isMouse, SDL_TouchID device, SDL_FingerID finger) {
    for (Slot& slot : State().slots) {
        const bool ended = slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled ||
                           slot.endPending;
        if (ended) continue;
        if (isMouse ? slot.isMouse : (!slot.isMouse && slot.device == device && slot.finger == finger)) return &slot;
    }
    return nullptr;
}

// Starts a new slot at the end of the list. The push_back may move the slots, so `existing` and
// any other Slot pointer must not be used after it.
void Press(bool isMouse, SDL_TouchID device, SDL_FingerID finger, glm::vec2 position) {
    if (Slot* existing = FindSlot(isMouse, device, finger)) {
        // A down without its up (focus games, lost events): the old touch ends, a new one begins.
        existing->touch.phase = TouchPhase::Ended;
    }
    Slot slot;
    slot.device = device;
    slot.finger = finger;
    slot.isMouse = isMouse;
    slot.frameStart = position;
    slot.touch.fingerId = isMouse ? Input::kMouseFingerId : LowestFreeFingerId();
    slot.touch.phase = TouchPhase::Began;
    slot.touch.position = position;
    slot.touch.startPosition = position;
    State().slots.push_back(slot);
}

void Move(Slot& slot, glm::vec2 position) {
    slot.touch.position = position;
    if (slot.touch.phase == TouchPhase::Began) return;  // the first frame reports where it ended up, delta 0
    // Several motions in one frame add up because the delta runs from `frameStart`: from x 100 to
    // 104 and then 109 gives a delta of 9, not 5.
    slot.touch.deltaPosition = position - slot.frameStart;
    if (slot.touch.deltaPosition != glm::vec2(0.0f)) slot.touch.phase = TouchPhase::Moved;
}

// Moves to the up position first, so an ended touch still carries its last position and delta. A
// touch that began this frame stays Began and only sets `endPending`; BeginFrame turns that into
// Ended, so a fast tap is seen in both phases.
void Release(Slot& slot, glm::vec2 position) {
    Move(slot, position);
    if (slot.touch.phase == TouchPhase::Began) {
        slot.endPending = true;
    } else {
        slot.touch.phase = TouchPhase::Ended;
    }
}

// Closes everything that is down when the matching ups may never arrive. Touches that already
// ended keep Ended. Held keys go to `released`, so GetKeyUp reports them this frame, and a late up
// event finds nothing held and adds no second release.
void CancelAll() {
    for (Slot& slot : State().slots) {
        if (slot.touch.phase != TouchPhase::Ended) slot.touch.phase = TouchPhase::Canceled;
        slot.endPending = false;
    }
    InputState& s = State();
    for (SDL_Keycode key : s.held) s.released.insert(key);
    s.held.clear();
}

void HandleFinger(const SDL_TouchFingerEvent& e) {
    // The mouse makes its own slot in HandleMouse; accepting SDL's synthetic finger as well would
    // turn one click into two touches.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // Normalised coordinates are scaled to window pixels before the flip: on a screen 2000 high, y
    // 0.25 is 500 from the top and becomes 1500 from the bottom.
    const glm::vec2 position = FromWindow(e.x * static_cast<float>(Device::ScreenWidth()),
                                          e.y * static_cast<float>(Device::ScreenHeight()));
    if (e.type == SDL_FINGERDOWN) {
        Press(false, e.touchId, e.fingerId, position);
        return;
    }
    Slot* slot = FindSlot(false, e.touchId, e.fingerId);
    if (!slot) return;  // motion or up of a finger that went down before we listened
    if (e.type == SDL_FINGERMOTION) {
        Move(*slot, position);
    } else {
        Release(*slot, position);
    }
}

void HandleMouse(const SDL_Event& event) {
    InputState& s = State();
    if (event.type == SDL_MOUSEMOTION) {
        // The reverse case: a finger already has its slot, so the mouse event SDL makes from it
        // must not move the mouse touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        s.mousePosition = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (Slot* slot = FindSlot(true, 0, 0)) Move(*slot, s.mousePosition);
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    // Stored before the `mouseActsAsTouch` check, so MousePosition follows clicks even when they
    // produce no touch.
    s.mousePosition = FromWindow(static_cast<float>(b.x), static_cast<float>(b.y));
    if (!s.mouseActsAsTouch) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        Press(true, 0, 0, s.mousePosition);
    } else if (Slot* slot = FindSlot(true, 0, 0)) {
        Release(*slot, s.mousePosition);
    }
}

void HandleKey(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    InputState& s = State();
    const SDL_Keycode key = e.keysym.sym;
    if (e.type == SDL_KEYDOWN) {
        // Only a key that was not yet held counts as pressed, so a second down without an up makes
        // no new edge. A down and an up in one frame leave the key in both `pressed` and
        // `released` but not in `held`: GetKeyDown is true while GetKey is false.
        if (s.held.insert(key).second) s.pressed.insert(key);
    } else if (s.held.erase(key) > 0) {
        s.released.insert(key);
    }
}

void ReportOnce(const std::string& what) {
    if (State().reportedNames.insert(what).second) Log::Error(what);
}

template <typename Set>
bool Contains(const Set& set, SDL_Keycode key) {
    return set.find(key) != set.end();
}

bool AnyHeld(const std::vector<SDL_Keycode>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](SDL_Keycode k) { return Contains(State().held, k); });
}

// Opposite keys cancel out, and two keys for one side count once: Right and D together give 1,
// Right and A give 0.
int Direction(const VirtualAxis& axis) {
    return (AnyHeld(axis.positiveKeys) ? 1 : 0) - (AnyHeld(axis.negativeKeys) ? 1 : 0);
}

}  // namespace

void Input::BeginFrame() {
    InputState& s = State();
    // Erasing must come before the loop below. That loop turns `endPending` touches into Ended,
    // and erasing afterwards would drop them before anyone saw them. A tap within one frame thus
    // reads Began, then Ended in the next frame, and is gone in the third.
    s.slots.erase(std::remove_if(s.slots.begin(), s.slots.end(),
                                 [](const Slot& slot) {
                                     return slot.touch.phase == TouchPhase::Ended ||
                                            slot.touch.phase == TouchPhase::Canceled;
                                 }),
                  s.slots.end());
    for (Slot& slot : s.slots) {
        slot.touch.phase = slot.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        slot.endPending = false;
        slot.touch.deltaPosition = glm::vec2(0.0f);
        // The next deltas start from where the finger is now.
        slot.frameStart = slot.touch.position;
    }
    s.pressed.clear();
    s.released.clear();
    s.mouseScroll = 0.0f;
    Publish();
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event.tfinger); break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleMouse(event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key); break;
        case SDL_MOUSEWHEEL:
            // Adds up, since a frame may bring several wheel events. A flipped wheel reports the
            // opposite sign, so y = 1 counts as -1 there.
            State().mouseScroll += (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) *
                                   static_cast<float>(event.wheel.y);
            break;
        case SDL_SENSORUPDATE:
            if (event.sensor.which == State().accelerometerId) {
                // SDL reports m/s² with gravity pointing away from the earth; we report g with gravity toward it,
                // so a phone lying face up reads (0, 0, -1).
                State().acceleration =
                    glm::vec3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
            break;
        case SDL_APP_WILLENTERBACKGROUND: CancelAll(); break;
        // Events not handled here change no state, so they skip the Publish below.
        default: return;
    }
    Publish();
}

void Input::Update(float unscaledSeconds) {
    // Uses the keys held at this moment, so it belongs after the frame's events; earlier, the axes
    // would lag one frame behind.
    for (VirtualAxis& axis : State().axes) axis.Step(Direction(axis), unscaledSeconds);
}

// Cached key names, already reported messages and the open accelerometer with its id are kept.
// Replacing `axes` invalidates pointers obtained from FindAxis and drops any tuning done through
// them.
void Input::Reset() {
    InputState& s = State();
    s.slots.clear();
    s.touches.clear();
    s.held.clear();
    s.pressed.clear();
    s.released.clear();
    s.mouseActsAsTouch = true;
    s.mousePosition = glm::vec2(0.0f);
    s.mouseScroll = 0.0f;
    s.axes = InputState::DefaultAxes();
    s.acceleration = glm::vec3(0.0f);
}

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

// The reference points into the published list, which BeginFrame and each handled event rebuild,
// so copy the touch to keep it longer.
const Touch& Input::GetTouch(int index) {
    if (!VELMORA_ASSERT(index >= 0 && index < TouchCount(), "Input::GetTouch: index out of range")) {
        // Static, so the returned reference stays valid after an out-of-range index.
        static const Touch none{};
        return none;
    }
    return State().touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return State().touches; }

void Input::SetMouseActsAsTouch(bool enabled) { State().mouseActsAsTouch = enabled; }

float Input::MouseScroll() { return State().mouseScroll; }

glm::vec2 Input::MousePosition() { return State().mousePosition; }

// Looks a name up in SDL once and caches the answer, SDLK_UNKNOWN included. It logs nothing, which
// lets the script parser report unknown names in its own words.
SDL_Keycode Input::KeyFromName(std::string_view name) {
    InputState& s = State();
    // A string_view need not end in a NUL, which SDL_GetKeyFromName requires.
    std::string key(name);
    auto it = s.keyNames.find(key);
    if (it != s.keyNames.end()) return it->second;
    const SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    s.keyNames.emplace(key, code);
    return code;
}

namespace {
SDL_Keycode CheckedKey(std::string_view name) {
    const SDL_Keycode code = Input::KeyFromName(name);
    if (code == SDLK_UNKNOWN) ReportOnce("Input: unknown key name '" + std::string(name) + "'");
    return code;
}
}  // namespace

bool Input::GetKey(std::string_view name) { return GetKey(CheckedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(CheckedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(CheckedKey(name)); }
// Without the SDLK_UNKNOWN test, a misspelt name would read as held whenever a key without a known
// code is down.
bool Input::GetKey(SDL_Keycode key) { return key != SDLK_UNKNOWN && Contains(State().held, key); }
bool Input::GetKeyDown(SDL_Keycode key) { return key != SDLK_UNKNOWN && Contains(State().pressed, key); }
bool Input::GetKeyUp(SDL_Keycode key) { return key != SDLK_UNKNOWN && Contains(State().released, key); }
bool Input::AnyKey() { return !State().held.empty(); }

// The pointer leads into the axis vector and is valid until Reset replaces it.
VirtualAxis* Input::FindAxis(std::string_view name) {
    for (VirtualAxis& axis : State().axes) {
        if (axis.name == name) return &axis;
    }
    return nullptr;
}

float Input::GetAxis(std::string_view name) {
    if (const VirtualAxis* axis = FindAxis(name)) return axis->GetValue();
    ReportOnce("Input: unknown axis '" + std::string(name) + "'");
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    if (const VirtualAxis* axis = FindAxis(name)) return static_cast<float>(Direction(*axis));
    ReportOnce("Input: unknown axis '" + std::string(name) + "'");
    return 0.0f;
}

glm::vec3 Input::Acceleration() { return State().acceleration; }

bool Input::OpenAccelerometer() {
    InputState& s = State();
    // A second call keeps the sensor and leaves the chosen id alone, even if UseAccelerometer has
    // changed it since.
    if (s.accelerometer) return true;
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return false;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        s.accelerometer = SDL_SensorOpen(i);
        if (!s.accelerometer) continue;
        // `i` is only a position in SDL's device list; sensor events carry the instance id, so
        // that is what must be stored.
        UseAccelerometer(SDL_SensorGetInstanceID(s.accelerometer));
        return true;
    }
    return false;
}

void Input::UseAccelerometer(int sensorInstanceId) { State().accelerometerId = sensorInstanceId; }

}  // namespace engine
