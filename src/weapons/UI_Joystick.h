// UI_Joystick: an on-screen stick. While a finger holds it (the content binds OnTouchStart and
// OnTouchEnd to the stick's press and release) the knob follows the finger nearest to it,
// within 120 canvas units of its resting centre, and every physics step the offset is handed
// to `act` as an axis value in -1..1. Two sticks work at once, one finger each; a third finger
// on the screen lets go of both.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class RectTransform;

class UI_Joystick : public Component {
public:
    std::function<void(glm::vec2)> act;
    Ref<RectTransform> stick;          // the knob
    float stickRadius = 0.0f;          // screen pixels: 120 canvas units
    float canvasPlaneDist = 0.0f;      // the canvas's distance from its camera
    glm::vec3 joystickCenter_World{0.0f};
    glm::vec2 axisInput{0.0f};
    glm::vec2 joystickCenter_Screen{0.0f};  // pixels
    glm::vec2 mousePosRelativeJoystick{0.0f};
    int touchIndex = -1;  // the touch followed; -1 when none

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void OnTouchStart();
    void OnTouchEnd();

private:
    void RecordCentre();
    void FollowTouchPoint();

    glm::vec2 restAnchored_{0.0f};  // the knob's resting place in its parent
};
