// PanelWithdrawConsent: asks whether to withdraw the privacy consent. Yes saves the refusal at
// once and puts the privacy-policy panel up again; No just closes.
#pragma once

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;

namespace SpaceMenu {

class PanelWithdrawConsent : public BasePanel {
public:
    Ref<ButtonCtrl> btnYes;
    Ref<ButtonCtrl> btnNo;

    void Start() override;
    void OnBack() override;
};

}  // namespace SpaceMenu
