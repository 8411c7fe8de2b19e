/*
 * Wires the two answers of the rating request, which pauses the game in Start and resumes it on
 * either one.
 */
#include "menus/PanelRateUs.h"

#include "engine/platform/Application.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "widgets/ButtonCtrl.h"

void PanelRateUs::Start() {
    PauseStart();
    if (btnYes)
        btnYes->Click = [this](ButtonCtrl*) {
            PauseEnd();
            if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(this);
            // Opened last, and without using the panel, which has been closed by now.
            Application::OpenURL(GameData::Ins().settings.StoreAddress());
        };
    if (btnNo)
        btnNo->Click = [this](ButtonCtrl*) {
            PauseEnd();
            if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(this);
        };
}

void PanelRateUs::OnBack() {
    // Back counts as No.
    if (btnNo) btnNo->Tap();
}
