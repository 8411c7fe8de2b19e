#include "frame/UI_SceneMenu.h"

#include "engine/platform/Screen.h"
#include "frame/PrefabMake.h"

void UI_SceneMenu::Awake() {
    BaseScene::Awake();
    Ins = this;
    Screen::SetAutorotate(false, false, true, true);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    if (!adMobCtrl && prefabsShared && prefabsShared->adMobCtrl) adMobCtrl = PrefabMake::LoadInWorld(prefabsShared->adMobCtrl);
}

void UI_SceneMenu::Start() {
    BaseScene::Start();
    if (pages) LoadPage(pages->pageMenuCtrl);
}
