// UI_SceneMenu: the scene object of the menu scene. It fixes the landscape orientation, makes
// the process's rewarded-ad controller the first time the menu opens, and opens the
// main-menu page on its first frame.
#pragma once

#include "frame/BaseScene.h"

class UI_SceneMenu : public BaseScene {
public:
    static inline Ref<UI_SceneMenu> Ins;
    // The ad controller's object: made once, it outlives every scene.
    static inline Ref<GameObject> adMobCtrl;

    void Awake() override;
    void Start() override;
};
