// BaseButton: a control that reacts to a click. Screens give it an action (Click) instead of
// subclassing it; the highlight step that coloured buttons share lives here too.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "frame/Enums.h"

class ButtonCtrl;
class RectTransform;
class UiImage;

class BaseButton : public Component, public IPointerClickHandler {
public:
    Ref<RectTransform> rect;
    Enums::BtnType btnType = Enums::BtnType::MainMenu;
    Ref<UiImage> imgBody;  // what the highlight colours
    Ref<UiImage> imgIcon;  // a picture screens may change (the weapon button's icon)
    std::function<void(BaseButton*)> Click;

    void Awake() override;
    void OnPointerClick(PointerEventData& eventData) override;

    // Down: the body takes colorActive; Up: colorIdle; anything else leaves it.
    static void Highlight(ButtonCtrl* btn, Enums::Pointer pointer);
};
