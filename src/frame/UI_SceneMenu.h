// UI_SceneMenu: the scene object of the menu scene. It fixes the landscape orientation and
// opens the main-menu page on its first frame.
#pragma once

#include "frame/BaseScene.h"

class UI_SceneMenu : public BaseScene {
public:
    static inline Ref<UI_SceneMenu> Ins;

    void Awake() override;
    void Start() override;
};
