/*
 * Keeps the menu behind a checkbox and an OK button that both depend on isCheckboxFull. A tap on
 * the checkbox flips the flag and swaps the colours of the pair. OK passes its work to the closing
 * animation as a callback, which records the consent and then closes the panel.
 */
#include "menus/PanelPolicy.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "frame/Saves.h"
#include "menus/AdMobCtrl.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"

namespace SpaceMenu {

void PanelPolicy::Start() {
    InitBtnColors();
    if (linkPrivacyPolicy)
        linkPrivacyPolicy->Click = [](BaseButton*) { Application::OpenURL(GameData::Ins().settings.privacyPolicyUrl); };
    if (btnCheckbox) btnCheckbox->Click = [this](ButtonCtrl* b) { BtnCheckboxAct(b); };
    if (btnOk) btnOk->Click = [this](ButtonCtrl* b) { BtnOkAct(b); };
}

void PanelPolicy::Update() {
    // There is no way around the consent on the device but leaving the game.
    if (Application::isMobilePlatform() && Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

void PanelPolicy::InitBtnColors() {
    // OK gets the same colour for idle and active, so pressing it shows no response until the box
    // is ticked.
    RepaintBtn(btnOk.get(), colorDisabledIdle, colorDisabledIdle);
    RepaintBtn(btnCheckbox.get(), colorEnabledIdle, colorEnabledActive);
}

void PanelPolicy::RepaintBtn(ButtonCtrl* btn, glm::vec4 colorIdle, glm::vec4 colorActive) {
    if (!btn) return;
    if (btn->imgBody) btn->imgBody->color = colorIdle;
    btn->colorIdle = colorIdle;
    btn->colorActive = colorActive;
}

void PanelPolicy::BtnCheckboxAct(ButtonCtrl*) {
    isCheckboxFull = !isCheckboxFull;
    if (btnCheckbox && btnCheckbox->imgIcon) btnCheckbox->imgIcon->sprite = isCheckboxFull ? checkboxFull : checkboxEmpty;
    if (isCheckboxFull) {
        RepaintBtn(btnOk.get(), colorEnabledIdle, colorEnabledActive);
        // The ticked checkbox looks disabled but still works: another tap unticks it and puts OK
        // back to its dull colours.
        RepaintBtn(btnCheckbox.get(), colorDisabledIdle, colorDisabledActive);
    } else {
        RepaintBtn(btnOk.get(), colorDisabledIdle, colorDisabledIdle);
        RepaintBtn(btnCheckbox.get(), colorEnabledIdle, colorEnabledActive);
    }
}

void PanelPolicy::BtnOkAct(ButtonCtrl*) {
    // Colours alone do not stop a tap, so an early one is dropped here.
    if (!isCheckboxFull) return;
    Ref<PanelPolicy> self = this;
    // One closure serves both branches below, so a panel without an AnimUI records the consent
    // just the same. It holds a Ref because it can run after this method has returned.
    auto accept = [self] {
        if (AdMobCtrl* ads = AdMobCtrl::Ins.get()) {
            ads->ConsentReceived();
        } else {
            Saves::WriteNpa(0);  // a menu without ads still keeps the answer
        }
        if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(self.get());
    };
    if (AnimUI* anim = GetComponent<AnimUI>()) {
        anim->Disappear(0.0f, 7.0f, accept);
    } else {
        accept();
    }
}

}  // namespace SpaceMenu
