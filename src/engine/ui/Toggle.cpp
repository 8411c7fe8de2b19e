/*
 * Holds an on/off flag whose setters refresh the tick through Show before any listener is
 * notified, while start-up only refreshes the tick and notifies nobody.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn_;
    isOn_ = on;
    Show();
    if (changed) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::Show() {
    if (Graphic* tick = graphic.get()) tick->SetEnabled(isOn_);
}

void Toggle::Awake() { Show(); }
void Toggle::Start() { Show(); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (interactable) SetIsOn(!isOn_);
}
