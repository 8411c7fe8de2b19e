// PanelPause: pauses the game and offers to continue, to change city and difficulty (through
// the map panel) or to go back to the main menu, and switches the frame-rate readout on and off.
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
    Ref<ButtonCtrl> btnFpsMonitor;  // its label says whether the readout is on

    void Start() override;
    void OnBack() override;

private:
    void OpenMap();
    void ShowFpsMonitorChoice();
};

}  // namespace SpaceGame
