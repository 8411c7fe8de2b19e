// PanelPolicy: asks for consent to the privacy policy before anything else in the menu. A link
// opens the policy page; OK works only once the box is ticked, records the consent and starts
// the ad service; the colours point to the one button to press next. There is no other way
// out: on the device the back key quits the game.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class BaseButton;
class ButtonCtrl;
class Sprite;

namespace SpaceMenu {

class PanelPolicy : public BasePanel {
public:
    Ref<BaseButton> linkPrivacyPolicy;
    Ref<ButtonCtrl> btnOk;
    Ref<ButtonCtrl> btnCheckbox;  // its icon shows the state
    std::shared_ptr<Sprite> checkboxEmpty, checkboxFull;
    bool isCheckboxFull = false;
    glm::vec4 colorDisabledIdle{0.5f}, colorDisabledActive{0.5f};
    glm::vec4 colorEnabledIdle{1.0f}, colorEnabledActive{1.0f};

    void Start() override;
    void Update() override;

    void InitBtnColors();
    void BtnCheckboxAct(ButtonCtrl* btn);
    void BtnOkAct(ButtonCtrl* btn);
    static void RepaintBtn(ButtonCtrl* btn, glm::vec4 colorIdle, glm::vec4 colorActive);
};

}  // namespace SpaceMenu
