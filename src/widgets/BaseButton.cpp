#include "widgets/BaseButton.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "widgets/ButtonCtrl.h"

void BaseButton::Awake() { rect = RectTransform::Of(gameObject()); }

void BaseButton::OnPointerClick(PointerEventData&) {
    // A copy: the action may replace itself or close the screen that holds the button.
    if (auto act = Click) act(this);
}

void BaseButton::Highlight(ButtonCtrl* btn, Enums::Pointer pointer) {
    if (!btn || !btn->imgBody) return;
    if (pointer == Enums::Pointer::Up) btn->imgBody->color = btn->colorIdle;
    if (pointer == Enums::Pointer::Down) btn->imgBody->color = btn->colorActive;
}
