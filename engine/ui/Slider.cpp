// Slider value, visuals and pointer dragging.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Turns pointer positions into a value, and the value into the look of fill and handle. A press
// off the handle and the drags after it go through FollowPointer and SetNormalizedValue to Set,
// which clamps, updates the visuals and may notify; SetValue and SetValueWithoutNotify enter at
// Set directly. The grabOffset taken at the press stays in force for the drags that follow.
void Slider::DescribeFields(FieldList<Slider>& f) {
    DescribeSelectableFields(f);
    f.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::Clamp(float raw) const {
    // std::clamp needs its bounds in order, so a slider whose minValue exceeds its maxValue is
    // sorted here.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float clamped = std::clamp(raw, low, high);
    if (wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

void Slider::Set(float newValue, bool notify) {
    const float clamped = Clamp(newValue);
    if (clamped == value) {
        // An unchanged value sends no event, but the visuals are still refreshed, since direction,
        // limits or rectangles may have changed.
        UpdateVisuals();
        return;
    }
    value = clamped;
    // Done before the event, so listeners find the visuals already matching the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

float Slider::GetNormalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: with min 10 and max 0, value 2.5
    // gives −7.5 / −10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Goes through SetValue, so listeners are told of a change; 0.25 on a range of 0 to 8 sets 2.
void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f)); }

void Slider::OnEnable() {
    // Brings a value loaded or assigned directly into range, without invoking onValueChanged.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    // The axis indexes the vectors below: 0 is x, 1 is y.
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        UiImage* image = fill->GetGameObject().GetComponent<UiImage>();
        if (image && image->type == UiImage::Type::Filled) {
            image->fillAmount = n;
        } else {
            // The fill stretches over its parent across the track, and from the start of the track to the value.
            glm::vec2 low(0.0f), high(1.0f);
            if (reverse) {
                // At n = 0.3 the fill's anchors run from 0.7 to 1, so it grows from the far end.
                low[axis] = 1.0f - n;
            } else {
                high[axis] = n;
            }
            fill->anchorMin = low;
            fill->anchorMax = high;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 low(0.0f), high(1.0f);
        // Both anchors meet at one point along the track, so the handle's length there is its own
        // sizeDelta, while across the track it stretches with the parent. Its Transform moves at
        // its next Sync.
        low[axis] = high[axis] = reverse ? 1.0f - n : n;
        handle->anchorMin = low;
        handle->anchorMax = high;
    }
}

// The track is a parent rectangle because the anchors set in UpdateVisuals are fractions of it.
// The handle's parent comes first, the fill's parent is the fallback, and null means the pointer
// cannot set a value.
RectTransform* Slider::Track() const {
    if (const RectTransform* handle = handleRect.Get()) {
        if (RectTransform* parent = handle->GetParentRectTransform()) return parent;
    }
    if (const RectTransform* fill = fillRect.Get()) return fill->GetParentRectTransform();
    return nullptr;
}

void Slider::FollowPointer(const glm::vec2& screen) {
    const RectTransform* track = Track();
    if (!track) return;
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const UiRect rect = track->GetRect();
    const float length = axis == 0 ? rect.width : rect.height;
    glm::vec2 local;
    if (length <= 0.0f || !track->ScreenToLocal(screen, local)) return;
    // Subtracting rect.Min() measures from the track's start instead of its pivot. On a 200 wide
    // track starting at −100, local x 50 with a grab offset of 10 gives (150 − 10) / 200 = 0.7.
    const float along = ((local - rect.Min()) - grabOffset)[axis] / length;
    const float n = std::clamp(along, 0.0f, 1.0f);
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    SetNormalizedValue(reverse ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Runs before the MayDrag check, so the pressed state is recorded even when the value may not
    // be moved.
    Selectable::OnPointerDown(eventData);
    if (!MayDrag()) return;
    // Clears the offset of an earlier press, which would otherwise shift a press beside the
    // handle.
    grabOffset = glm::vec2(0.0f);
    const RectTransform* handle = handleRect.Get();
    glm::vec2 onHandle;
    if (handle && handle->ContainsScreenPoint(eventData.position) && handle->ScreenToLocal(eventData.position, onHandle)) {
        // Taking the handle off-centre keeps it under the finger instead of jumping.
        grabOffset = onHandle - handle->GetRect().Center();
    } else {
        FollowPointer(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    // Asked again on each drag event, so the value stops following as soon as MayDrag turns false.
    if (MayDrag()) FollowPointer(eventData.position);
}

}  // namespace engine
