// PanelRateUs: asks the player, once per installation, to rate the game in its store. It
// pauses the game; both answers resume it and only Yes opens the store page.
#pragma once

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;

class PanelRateUs : public BasePanel {
public:
    Ref<ButtonCtrl> btnYes;
    Ref<ButtonCtrl> btnNo;

    void Start() override;
    void OnBack() override;
};
