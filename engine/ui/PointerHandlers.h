// The pointer moments a component can implement to receive input on interface widgets. The event system
// calls them in frame step 1 (input), for active and enabled components only, on the object a raycast hits or
// the nearest ancestor that implements the moment. Handlers may change any state and create or destroy
// objects (destruction is deferred to the end of the frame); a throw is logged and the next handler runs.
#pragma once

namespace engine {

struct PointerEventData;

// A pointer went down over this object (or a child without its own down handler).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// The pointer that went down on this object was released or cancelled, wherever it is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Released over the same object that took the press, and no drag took the press away. After OnPointerUp.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// A pressed pointer moved onto / off this object or one of its children (touches hover only while down).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Right after OnPointerDown on the object that will receive drags; may clear eventData.useDragThreshold.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// A drag starts once the pointer has moved past the drag threshold from where it went down; OnDrag follows
// every frame it moves; OnEndDrag comes at the release (or cancel), before nothing else of that pointer.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
