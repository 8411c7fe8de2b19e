/*
 * Wires the answers to the withdrawal question: both close the panel through its animation, and
 * Yes also saves the change and loads the policy panel.
 */
#include "menus/PanelWithdrawConsent.h"

#include "frame/BaseScene.h"
#include "frame/Saves.h"
#include "menus/PageMenuCtrl.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"

namespace SpaceMenu {

void PanelWithdrawConsent::Start() {
    if (AnimUI* anim = GetComponent<AnimUI>()) anim->Appear(1.2f, 0.0f, 10.0f);
    if (btnYes)
        btnYes->Click = [this](ButtonCtrl*) {
            // Saved before anything else, so the withdrawal stands even if the checks below end
            // the handler without a policy panel.
            Saves::WriteNpa(-1);
            DisappearAndClose(this);
            BaseScene* scene = BaseScene::Ins.get();
            PageMenuCtrl* menu = PageMenuCtrl::Ins.get();
            if (!scene || !menu || !menu->prefabsLocal) return;
            if (BasePanel* policy = scene->LoadPanel(menu->prefabsLocal->panelPolicy))
                if (AnimUI* anim = policy->GetComponent<AnimUI>()) anim->Appear(1.2f, 0.0f, 10.0f);
        };
    if (btnNo) btnNo->Click = [this](ButtonCtrl*) { DisappearAndClose(this); };
}

// Back counts as No, leaving the saved consent untouched.
void PanelWithdrawConsent::OnBack() {
    if (btnNo) btnNo->Tap();
}

}  // namespace SpaceMenu
