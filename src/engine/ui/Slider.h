// Slider: a value between minValue and maxValue set by pressing or dragging along a track. The
// fill rect grows from the start of the track to the value and the handle sits on it (both
// through their anchors, inside the track that is their parent).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

class RectTransform;

class Slider : public BuiltinComponent,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool interactable = true;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;  // after every change of value, with the new value

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float value);  // the value is clamped into the new range
    void SetMaxValue(float value);
    float value() const { return value_; }
    void SetValue(float value);  // clamped (and rounded with wholeNumbers); notifies when it changed
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;  // 0 at minValue, 1 at maxValue
    void SetNormalizedValue(float t);

    void Awake() override;
    void Start() override;  // fields set after AddComponent are in place by now
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& eventData);
    RectTransform* Track() const;
    int axis() const;
    bool reversed() const;

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    float grabOffset_ = 0.0f;  // where on the handle it was grabbed, along the axis
};
