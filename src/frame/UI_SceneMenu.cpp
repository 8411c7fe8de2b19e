/*
 * Registers the scene object and limits autorotation to two directions before the menu page opens,
 * provided a page list is set.
 */
#include "frame/UI_SceneMenu.h"

#include "engine/platform/Screen.h"

void UI_SceneMenu::Awake() {
    BaseScene::Awake();
    Ins = this;
    Screen::SetAutorotate(false, false, true, true);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
}

void UI_SceneMenu::Start() {
    BaseScene::Start();
    if (pages) LoadPage(pages->pageMenuCtrl);
}
