// PanelMenu: the main menu's panel of three buttons; the page wires them.
#pragma once

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;

namespace SpaceMenu {

class PanelMenu : public BasePanel {
public:
    Ref<ButtonCtrl> btnStart;
    Ref<ButtonCtrl> btnAbout;
    Ref<ButtonCtrl> btnExit;
};

}  // namespace SpaceMenu
