/*
 * Registers the scene object, then opens the game page when a page list is set.
 */
#include "frame/UI_SceneGame.h"

void UI_SceneGame::Awake() {
    BaseScene::Awake();
    Ins = this;
}

void UI_SceneGame::Start() {
    BaseScene::Start();
    if (pages) LoadPage(pages->pageGameCtrl);
}
