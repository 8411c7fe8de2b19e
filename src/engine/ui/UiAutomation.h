// The script commands that work the UI the way a finger does: tap, press and release a named
// control, raw touches, and the back key. They queue touches into Input, so the same event
// system path handles them as real fingers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

class GameObject;
class RectTransform;
class Transform;

namespace UiAutomation {

// Registers tap, press, release, touch and key with the script runner.
void RegisterCommands();

// Where the commands look first for a control: the panel that has focus. The game's page
// framework sets it; without it the search starts at the top of the canvases.
void SetFocusedPanelProvider(std::function<Transform*()> provider);

// The active UI object named `path` ("btnOk", or "panelMenu/btnStart" for an object and its
// parents), looked for in the focused panel first, then through every canvas from the top of
// the draw order down. Null when there is none; `whyNot` then says whether it is missing or
// hidden.
RectTransform* FindControl(std::string_view path, std::string* whyNot = nullptr);

// The screen pixel under the centre of a control's rect.
glm::vec2 ScreenCentre(const RectTransform& control);

// What a finger on the centre of `control` would touch instead of it (a panel laid over it),
// or null when the finger reaches the control.
GameObject* CoveringObject(const RectTransform& control);

}  // namespace UiAutomation
