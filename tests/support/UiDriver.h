// Touches on the game's named controls, through the input queue a finger uses. A tap's
// release waits for the frame after its press, so a tap needs two frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"

// The screen pixel at the centre of the active control named `name` (a failure when absent).
inline glm::vec2 ControlCentre(const std::string& name) {
    std::string why;
    RectTransform* control = UiAutomation::FindControl(name, &why);
    EXPECT_NE(control, nullptr) << why;
    return control ? UiAutomation::ScreenCentre(*control) : glm::vec2(-1.0f);
}

inline void QueueTap(const std::string& name, int64_t finger = 901) {
    const glm::vec2 at = ControlCentre(name);
    Input::QueueTouch(finger, PointerAction::Down, at);
    Input::QueueTouch(finger, PointerAction::Up, at);
}
