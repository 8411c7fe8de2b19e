/*
 * Copies the slider's value into one axis of axisInput, which Update hands to act while enabled;
 * release stops that first, then recentres the slider.
 */
#include "weapons/UI_Sliders.h"

#include "engine/ui/Slider.h"

void UI_Sliders::Awake() {
    if (!slider) return;
    slider->SetMinValue(-1.0f);
    slider->SetMaxValue(1.0f);
    slider->onValueChanged.AddListener([this](float value) { (isAxisY ? axisInput.y : axisInput.x) = value; });
}

void UI_Sliders::Update() {
    if (act) act(axisInput);
}

void UI_Sliders::OnTouchStart() { SetEnabled(true); }

void UI_Sliders::OnTouchEnd() {
    SetEnabled(false);
    axisInput = glm::vec2(0.0f);
    if (slider) slider->SetValue(0.0f);
}
