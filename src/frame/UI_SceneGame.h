// UI_SceneGame: the scene object of a game scene. It opens the game page on its first frame.
#pragma once

#include "frame/BaseScene.h"

class UI_SceneGame : public BaseScene {
public:
    static inline Ref<UI_SceneGame> Ins;

    void Awake() override;
    void Start() override;
};
