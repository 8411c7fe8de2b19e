// EventTrigger: runs actions when a pointer presses and releases the object, for controls
// that are not buttons (the joysticks and the zoom slider start and stop following a finger).
// The release comes to the pressed object wherever the finger is by then.
#pragma once

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Action onPointerDown;
    Action onPointerUp;

    void OnPointerDown(PointerEventData&) override {
        if (Action act = onPointerDown) act();
    }
    void OnPointerUp(PointerEventData&) override {
        if (Action act = onPointerUp) act();
    }
};
