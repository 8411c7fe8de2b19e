/*
 * Turns a finger or mouse position into a clamped knob offset and an axis value. OnTouchStart
 * measures the centre and enables the component, FixedUpdate then follows the pointer, and
 * OnTouchEnd disables it and puts the knob back. RecordCentre takes the knob's present position as
 * the centre, so the knob has to be at rest when it runs.
 */
#include "weapons/UI_Joystick.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kRadiusUnits = 120.0f;  // knob travel, canvas units
}

void UI_Joystick::Awake() {
    if (stick) restAnchored_ = stick->anchoredPosition();
}

void UI_Joystick::Start() { RecordCentre(); }

void UI_Joystick::RecordCentre() {
    const Canvas* canvas = Canvas::Of(transform());
    if (!stick || !canvas) return;
    joystickCenter_World = stick->transform()->position();
    joystickCenter_Screen = glm::vec2(canvas->WorldToScreenPoint(joystickCenter_World));
    stickRadius = canvas->scaleFactor() * kRadiusUnits;
    canvasPlaneDist = canvas->planeDistance;
}

void UI_Joystick::OnTouchStart() {
    // Measured again at every touch: the screen may have been resized since the first frame.
    RecordCentre();
    SetEnabled(true);
    touchIndex = Input::touchCount() - 1;
}

void UI_Joystick::OnTouchEnd() {
    SetEnabled(false);
    axisInput = glm::vec2(0.0f);
    if (stick) stick->SetAnchoredPosition(restAnchored_);
    touchIndex = -1;
}

void UI_Joystick::FixedUpdate() { FollowTouchPoint(); }

void UI_Joystick::FollowTouchPoint() {
    const std::vector<Touch>& touches = Input::touches();
    if (touches.size() >= 3) {
        OnTouchEnd();
        return;
    }
    // The mouse serves only when there are no touches.
    glm::vec2 position = Input::mousePosition();
    if (!touches.empty()) {
        touchIndex = 0;
        float best = 0.0f;
        for (size_t i = 0; i < touches.size(); ++i) {
            const glm::vec2 d = touches[i].position - joystickCenter_Screen;
            const float squared = glm::dot(d, d);
            // The first touch seeds the search; on equal distances the earlier one stays.
            if (i == 0 || squared < best) {
                best = squared;
                touchIndex = static_cast<int>(i);
            }
        }
        position = touches[static_cast<size_t>(touchIndex)].position;
    }
    glm::vec2 offset = position - joystickCenter_Screen;
    const float length = glm::length(offset);
    // With a radius of 120, an offset of (160, 120) has length 200 and shrinks by 0.6 to (96, 72),
    // which gives the axis value (0.8, 0.6).
    if (length > stickRadius && length > 0.0f) offset *= stickRadius / length;
    mousePosRelativeJoystick = offset;
    if (const Canvas* canvas = Canvas::Of(transform()); canvas && stick)
        stick->transform()->SetPosition(
            canvas->ScreenToWorldPoint(glm::vec3(joystickCenter_Screen + offset, canvasPlaneDist)));
    // The radius stays 0 until RecordCentre has found both a knob and a canvas; the test avoids
    // dividing by it.
    axisInput = stickRadius > 0.0f ? offset / stickRadius : glm::vec2(0.0f);
    if (act) act(axisInput);
}
