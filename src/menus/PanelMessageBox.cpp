/*
 * Loads the message panel from the scene's shared templates, fills it and wires OK to close it;
 * Show returns null when the scene, its templates or the panel cannot be had.
 */
#include "menus/PanelMessageBox.h"

#include "engine/ui/Text.h"
#include "frame/BaseScene.h"
#include "widgets/ButtonCtrl.h"

// Back acts through OK, so a handler the opener has put there runs too.
void PanelMessageBox::OnBack() {
    if (btnOk) btnOk->Tap();
}

PanelMessageBox* PanelMessageBox::Show(const std::string& header, const std::string& message) {
    BaseScene* scene = BaseScene::Ins.get();
    if (!scene || !scene->prefabsShared) return nullptr;
    auto* box = scene->LoadPanel<PanelMessageBox>(scene->prefabsShared->panelMessageBox);
    if (!box) return nullptr;
    if (box->txtHeader) box->txtHeader->text = header;
    if (box->txtMessage) box->txtMessage->text = message;
    Ref<PanelMessageBox> boxRef = box;
    if (box->btnOk)
        box->btnOk->Click = [boxRef](ButtonCtrl*) {
            // The scene is looked up at the tap, not captured at opening.
            if (BaseScene* s = BaseScene::Ins.get()) s->ClosePanel(boxRef.get());
        };
    return box;
}
