/*
 * Keeps a number inside a range, shows it through the anchors of a fill and a handle, and turns
 * pointer positions back into numbers. The stored value is written only in Set, which limits it,
 * redraws and then notifies. Pointer input reaches Set through FollowPointer and
 * SetNormalizedValue. A press decides grabOffset_, and the drags that follow subtract it, so the
 * press has to come first.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

int Slider::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

void Slider::SetMinValue(float value) {
    min_ = value;
    // Setting the same value again pulls it into the new range, so moving a bound can notify
    // listeners too.
    Set(value_, true);
}
void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
}
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }
void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float value, bool notify) {
    // std::clamp needs its low bound first, so the bounds are sorted: with min_ 5 and max_ 1 the
    // value is held between 1 and 5.
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::Awake() { UpdateVisuals(); }
void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const int a = axis();
    // A reversed slider measures from the far end: a value a quarter of the way gives t = 0.75,
    // and the fill spans 0.75 to 1.
    const float t = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 min(0.0f), max(1.0f);
        (reversed() ? min[a] : max[a]) = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 min(0.0f), max(1.0f);
        min[a] = max[a] = t;
        handle->SetAnchors(min, max);
    }
}

RectTransform* Slider::Track() const {
    if (const RectTransform* handle = handleRect.get()) return handle->parentRect();
    if (const RectTransform* fill = fillRect.get()) return fill->parentRect();
    return RectTransform::Of(gameObject());
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    const RectTransform* track = Track();
    const Canvas* canvas = Canvas::Of(transform());
    glm::vec2 local;
    if (!track || !canvas || !canvas->ScreenPointToLocalPoint(*track, eventData.position, local)) return;
    const Rect r = track->rect();
    const int a = axis();
    if (r.size()[a] <= 0.0f) return;
    // With a track from -100 to 100, a pointer at 20 and a grab offset of 10, t is (20 - 10 + 100)
    // / 200 = 0.55.
    float t = (local[a] - grabOffset_ - r.min()[a]) / r.size()[a];
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!interactable) return;
    // Clears the offset of an earlier grab, so that a press on the bare track brings the handle's
    // centre to the pointer.
    grabOffset_ = 0.0f;
    const RectTransform* handle = handleRect.get();
    const Canvas* canvas = Canvas::Of(transform());
    glm::vec2 onHandle;
    if (handle && canvas && canvas->ScreenPointToLocalPoint(*handle, eventData.position, onHandle) &&
        handle->rect().Contains(onHandle)) {
        // Grabbed by the handle: keep the grab point under the finger, no jump.
        grabOffset_ = onHandle[axis()] - handle->rect().center()[axis()];
        return;
    }
    FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (interactable) FollowPointer(eventData);
}
