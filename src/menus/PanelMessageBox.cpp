#include "menus/PanelMessageBox.h"

#include "widgets/ButtonCtrl.h"

void PanelMessageBox::OnBack() {
    if (btnOk) btnOk->Tap();
}
