// PanelPause: pauses the game and offers to continue, to change city and difficulty (through
// the map panel) or to go back to the main menu.
#pragma once

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;
class PanelMap;

namespace SpaceGame {

class PanelPause : public BasePanel {
public:
    Ref<ButtonCtrl> btnContinue;
    Ref<ButtonCtrl> btnDifficulty;
    Ref<ButtonCtrl> btnMainMenu;

    void Start() override;
    void OnBack() override;

private:
    void OpenMap();
};

}  // namespace SpaceGame
