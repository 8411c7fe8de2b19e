// Toggle: a checkbox. A click flips isOn; the tick graphic is shown while it is on.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

class Graphic;

class Toggle : public BuiltinComponent, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the tick
    bool interactable = true;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies when it changed
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void Start() override;  // fields set after AddComponent are in place by now
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Show();
    bool isOn_ = false;
};
