/*
 * Sends finger and key presses through the same handlers, so both get the colour, the sound and
 * the action.
 */
#include "widgets/ButtonCtrl.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"
#include "frame/AudioCtrl.h"

void ButtonCtrl::Awake() {
    BaseButton::Awake();
    // Replaces any highlight action assigned before Awake.
    actionHighlight = BaseButton::Highlight;
}

void ButtonCtrl::OnPointerDown(PointerEventData&) {
    if (useHighlight && actionHighlight) actionHighlight(this, Enums::Pointer::Down);
    if (useSound) AudioCtrl::PlayFX("pushDown", 0.3f);
    // Runs a copy, so an action that assigns a new ActDown does not destroy the function it is
    // running in.
    if (auto act = ActDown) act(this);
}

void ButtonCtrl::OnPointerUp(PointerEventData&) {
    if (useHighlight && actionHighlight) actionHighlight(this, Enums::Pointer::Up);
    if (auto act = ActUp) act(this);
}

void ButtonCtrl::SleepStateSwitch(bool state, std::optional<glm::vec4> bodyColor) {
    // Labels count too: a caption that still took touches would keep a sleeping button awake.
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>()) g->raycastTarget = state;
    if (bodyColor && imgBody) imgBody->color = *bodyColor;
}

void ButtonCtrl::Press() {
    if (!isActiveAndEnabled()) return;
    PointerEventData data;
    OnPointerDown(data);
}

void ButtonCtrl::Release(bool click) {
    PointerEventData data;
    OnPointerUp(data);
    // Checked after ActUp has run: an action that switches the button off there also cancels the
    // click.
    if (click && isActiveAndEnabled()) OnPointerClick(data);
}
