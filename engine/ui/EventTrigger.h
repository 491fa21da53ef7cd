// Pointer events hooked from code onto any object (the steering wheel hooks down, drag and up this way).
// Having one makes the object a press and drag target for all the moments below.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    enum class Type {
        PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5,
        InitializePotentialDrag = 12, BeginDrag = 13, EndDrag = 14
    };

    // Adds a callback for one moment; it runs with the moment's event data. Returns an id for Remove.
    int Add(Type type, std::function<void(PointerEventData&)> callback);
    void Remove(Type type, int id);

    void OnPointerDown(PointerEventData& e) override { Fire(Type::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(Type::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(Type::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(Type::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(Type::PointerExit, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Fire(Type::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(Type::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(Type::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(Type::EndDrag, e); }

private:
    void Fire(Type type, PointerEventData& eventData) { events[static_cast<size_t>(type)].Invoke(eventData); }
    std::array<UiEvent<PointerEventData&>, 15> events;
};

}  // namespace engine
