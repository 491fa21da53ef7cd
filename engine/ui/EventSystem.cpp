// Pointer event dispatch: press, release and click, drag with a threshold, and enter/exit along the hierarchy.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Keeps one event record per finger id from press to release and turns each frame's touches into
// handler calls. Process lays out the canvases, releases pointers whose touch is gone, then
// raycasts each touch and passes it through Press, Release, or UpdateHover and Drag. Those steps
// share the record: Press stores who took the press and who may drag, and the later steps read and
// clear it. Handlers are found by climbing from the hit object to the nearest ancestor that has
// one. The layout must be current before any raycast.
struct PointerState {
    std::map<int, PointerEventData> pointers;
    float dragThreshold = 10.0f;
};

// Built on first use and shared by all the functions here, so pointers and the drag threshold last
// between frames.
PointerState& State() {
    static PointerState state;
    return state;
}

GameObject* ParentOf(const GameObject* object) {
    const Transform* parent = object->GetTransform().GetParent();
    return parent ? &parent->GetGameObject() : nullptr;
}

// Handlers are interfaces that a component may also implement, so dynamic_cast finds them.
// Disabled or dying components do not count, which lets the search in FindHandler go on to an
// ancestor.
template <typename Handler>
bool HasHandler(const GameObject& object) {
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        if (component->IsActiveAndEnabled() && !component->IsBeingDestroyed() && dynamic_cast<Handler*>(component)) return true;
    }
    return false;
}

// Calls the moment on every active handler component of the object. Objects stay alive for the whole input
// step (destruction waits for the end of the frame), so the raw pointer is safe here.
template <typename Handler>
bool Execute(GameObject* object, const char* moment, PointerEventData& data, void (Handler::*call)(PointerEventData&)) {
    if (!object || !object->IsActiveInHierarchy()) return false;
    bool handled = false;
    // The count is read again on each pass, because a handler may change the object's component
    // list while it runs.
    for (int i = 0; i < object->GetComponentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        if (!component->IsActiveAndEnabled() || component->IsBeingDestroyed()) continue;
        if (Handler* handler = dynamic_cast<Handler*>(component)) {
            CallSafely(*component, moment, [&] { (handler->*call)(data); });
            handled = true;
        }
    }
    // True when at least one component had the handler, whatever the handler did.
    return handled;
}

// The object itself or its nearest ancestor with an active handler of the moment.
template <typename Handler>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* at = object; at; at = ParentOf(at)) {
        if (at->IsActiveInHierarchy() && HasHandler<Handler>(*at)) return at;
    }
    return nullptr;
}

// Only the nearest object with the handler gets the call; ancestors above it hear nothing. Returns
// that object, or null when none was found, so Press can remember who took it.
template <typename Handler>
GameObject* ExecuteUpwards(GameObject* object, const char* moment, PointerEventData& data,
                           void (Handler::*call)(PointerEventData&)) {
    GameObject* handler = FindHandler<Handler>(object);
    if (handler) Execute<Handler>(handler, moment, data, call);
    return handler;
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* at = object; at; at = ParentOf(at)) {
        if (at == ancestor) return true;
    }
    return false;
}

// Climbs from `a` and returns the first object that also holds `b`. If `a` is itself above `b`,
// that is `a`; objects in separate trees give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* at = a; at; at = ParentOf(at)) {
        if (IsAncestorOrSelf(at, b)) return at;
    }
    return nullptr;
}

// Execute skips a null or inactive object, but its entry still leaves the hovered list, so the
// list does not keep objects the pointer has left.
void ExitHovered(PointerEventData& data, GameObject* object) {
    Execute<IPointerExitHandler>(object, "OnPointerExit", data, &IPointerExitHandler::OnPointerExit);
    auto& hovered = data.hovered;
    hovered.erase(std::remove_if(hovered.begin(), hovered.end(), [&](const Ref<GameObject>& h) { return h.Get() == object; }),
                  hovered.end());
}

// Sends exits to what the pointer left and enters to what it reached, up to the objects both share.
void UpdateHover(PointerEventData& data, GameObject* reached) {
    GameObject* current = data.pointerEnter.Get();
    if (!reached || !current) {
        // Works on a copy, because ExitHovered erases from data.hovered during the loop.
        const std::vector<Ref<GameObject>> left = data.hovered;
        for (const Ref<GameObject>& h : left) ExitHovered(data, h.Get());
        data.hovered.clear();
        data.pointerEnter.Reset();
        if (!reached) return;
        current = nullptr;
    }
    if (current == reached) return;
    // Moving from Panel/A to Panel/B shares Panel: A gets an exit, B an enter, and Panel neither.
    // Moving from A to Panel itself only exits A.
    GameObject* shared = current ? CommonRoot(current, reached) : nullptr;
    for (GameObject* at = current; at && at != shared; at = ParentOf(at)) ExitHovered(data, at);
    // Set between the two loops, so exit handlers still see the old object in pointerEnter and
    // enter handlers see the new one.
    data.pointerEnter = reached;
    for (GameObject* at = reached; at && at != shared; at = ParentOf(at)) {
        Execute<IPointerEnterHandler>(at, "OnPointerEnter", data, &IPointerEnterHandler::OnPointerEnter);
        // Each object on the way up is listed, with or without an enter handler, so that a later
        // exit reaches it too.
        data.hovered.push_back(at);
    }
}

// Starts a new press: resets the record, then sends enter, down and the potential-drag moment in
// that order. The press and the drag target are looked up separately, so a button inside a
// draggable list can take the press while the list waits for a drag.
void Press(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = over;
    UpdateHover(data, over);
    GameObject* pressed = ExecuteUpwards<IPointerDownHandler>(over, "OnPointerDown", data, &IPointerDownHandler::OnPointerDown);
    // An object that only clicks still takes the press, so its click can complete.
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(over);
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    GameObject* drag = FindHandler<IDragHandler>(over);
    data.pointerDrag = drag;
    if (drag) {
        // Runs after useDragThreshold was set to true above, so a handler can clear it here and
        // have its drag begin with the first movement.
        Execute<IInitializePotentialDragHandler>(drag, "OnInitializePotentialDrag", data,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

// Ends a press in a fixed order: up, click, end of drag, then the exits. The press fields are
// cleared only after up and click, so those handlers can still read them.
void Release(PointerEventData& data, GameObject* over, bool mayClick) {
    GameObject* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", data, &IPointerUpHandler::OnPointerUp);
    // The click handler nearest to the release point must be the pressed object. Pressing a
    // button's label and letting go over its icon still clicks; letting go outside it does not.
    if (mayClick && pressed && data.eligibleForClick && FindHandler<IPointerClickHandler>(over) == pressed) {
        Execute<IPointerClickHandler>(pressed, "OnPointerClick", data, &IPointerClickHandler::OnPointerClick);
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // OnEndDrag is sent only if the drag had begun; a target that merely waited below the
    // threshold gets nothing.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        Execute<IEndDragHandler>(drag, "OnEndDrag", data, &IEndDragHandler::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag.Reset();
    UpdateHover(data, nullptr);  // a lifted finger hovers nothing
}

// Called each frame for a held pointer. Without a drag target or movement it does nothing, so
// OnDrag is not repeated while the finger rests.
void Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || data.delta == glm::vec2(0.0f)) return;
    if (!data.dragging) {
        const glm::vec2 moved = data.position - data.pressPosition;
        const float threshold = State().dragThreshold;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and begins the drag. The distance counts from the press
        // position, so slow movement adds up over frames.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", data, &IBeginDragHandler::OnBeginDrag);
        // Set after the call, so OnBeginDrag still sees dragging as false.
        data.dragging = true;
    }
    // A drag takes the press from another object: that one is released and will not click.
    GameObject* pressed = data.pointerPress.Get();
    // An object that is both pressed and dragged keeps its press, and can still be clicked if the
    // pointer is released over it.
    if (pressed && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, "OnPointerUp", data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(drag, "OnDrag", data, &IDragHandler::OnDrag);
}

GameObject* ObjectUnder(const glm::vec2& screen) {
    Graphic* graphic = EventSystem::Raycast(screen);
    return graphic ? &graphic->GetGameObject() : nullptr;
}

}  // namespace

void EventSystem::RunInputStep(const std::function<void()>& pumpEvents, float unscaledSeconds) {
    Input::BeginFrame();
    // An empty function is allowed and simply adds no events.
    if (pumpEvents) pumpEvents();
    Input::Update(unscaledSeconds);
    Process();
}

void EventSystem::Process() {
    // Must come before the raycasts below, which read the draw lists of the last layout.
    Canvas::UpdateAllLayouts();
    PointerState& state = State();
    const std::vector<Touch> touches = Input::Touches();

    // Pointers whose touch vanished without ending (input was reset) let go without clicking.
    for (auto it = state.pointers.begin(); it != state.pointers.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // The pressed object still gets its up and a running drag its end, so widgets do not stay
        // stuck in a held state.
        Release(it->second, nullptr, false);
        it = state.pointers.erase(it);
    }

    for (const Touch& touch : touches) {
        auto found = state.pointers.find(touch.fingerId);
        if (found == state.pointers.end()) {
            if (touch.phase != TouchPhase::Began) continue;  // it went down before we listened
            // Map entries do not move when others are added or erased, so the reference taken
            // below stays valid through the handler calls.
            found = state.pointers.emplace(touch.fingerId, PointerEventData{}).first;
        }
        PointerEventData& data = found->second;
        data.pointerId = touch.fingerId;
        // Position is stored before Press, which copies it as the start point for the drag
        // threshold.
        data.position = touch.position;
        data.delta = touch.deltaPosition;
        GameObject* over = ObjectUnder(touch.position);
        data.pointerCurrentRaycast = over;
        // Press sets delta to zero, so the Drag call below normally does nothing in the frame of
        // the press.
        if (touch.phase == TouchPhase::Began) Press(data, over);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Release(data, over, touch.phase == TouchPhase::Ended);
            // This destroys the record behind `data`, so the loop must go on to the next touch
            // without using it.
            state.pointers.erase(found);
            continue;
        }
        UpdateHover(data, over);
        Drag(data);
    }
}

// Also puts the drag threshold back to its default of 10.
void EventSystem::Reset() {
    State().pointers.clear();
    State().dragThreshold = 10.0f;
}

Graphic* EventSystem::Raycast(const glm::vec2& screen) {
    const std::vector<Canvas*> canvases = Canvas::GetRootCanvases();
    // Root canvases come in drawing order, so walking backwards asks the one drawn last, on top,
    // first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* hit = (*it)->Raycast(screen)) return hit;
    }
    return nullptr;
}

// The result points into the pointer map and dies when that pointer is released or Reset runs; do
// not keep it across frames.
const PointerEventData* EventSystem::GetPointer(int pointerId) {
    auto it = State().pointers.find(pointerId);
    return it == State().pointers.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerEventData* data = GetPointer(pointerId);
    return data && data->pointerCurrentRaycast;
}

// Negative values become 0, with which any movement begins a drag.
void EventSystem::SetDragThreshold(float pixels) { State().dragThreshold = std::max(0.0f, pixels); }
float EventSystem::GetDragThreshold() { return State().dragThreshold; }

std::optional<glm::vec2> EventSystem::LocateWidget(const std::string& path, std::string& why) {
    Engine* engine = Engine::Current();
    if (!engine) {
        why = "no engine is running";
        return std::nullopt;
    }
    GameObject* object = nullptr;
    const std::vector<Scene*> scenes = engine->GetLoadedScenes();
    for (auto it = scenes.rbegin(); it != scenes.rend() && !object; ++it) object = (*it)->Find(path);  // active scene first
    if (!object) {
        why = "no object at that path";
        return std::nullopt;
    }
    RectTransform* rect = object->GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::FindRootCanvas(*object);
    if (!rect || !canvas) {
        why = "the object is not an interface element under a canvas";
        return std::nullopt;
    }
    if (!object->IsActiveInHierarchy() || !canvas->IsActiveAndEnabled()) {
        why = "the widget is inactive";
        return std::nullopt;
    }
    // Lays out again so the centre is right even if the objects changed since the last Process.
    Canvas::UpdateAllLayouts();
    return rect->GetWorldCenter();
}

}  // namespace engine
