#include "menus/SavesNotice.h"

#include "engine/GameObject.h"
#include "frame/BaseScene.h"
#include "frame/Saves.h"
#include "menus/PanelMessageBox.h"

void SavesNotice::Update() {
    // Only once this scene's page is up, so that the panel opens over it and is not swept
    // away when the page opens.
    const BaseScene* scene = GetComponent<BaseScene>();
    if (!scene || BaseScene::Ins.get() != scene || !scene->activePage || !scene->prefabsShared) return;
    for (const Preferences::Notice& notice : Saves::TakeNotices()) PanelMessageBox::Show(notice.header, notice.message);
}
