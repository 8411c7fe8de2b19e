// PageMenuCtrl: the main-menu page. Start opens the map panel and, on its OK, loads the chosen
// city at the chosen difficulty; About shows the credits; Exit quits; once the rate-us dialog
// has been shown in a game, a button leads to the store page. While no privacy consent is
// saved, the privacy-policy panel opens first.
#pragma once

#include "engine/Ref.h"
#include "frame/BasePage.h"
#include "frame/TemplateLists.h"

class ButtonCtrl;

namespace SpaceMenu {

class PanelMenu;

class PageMenuCtrl : public BasePage {
public:
    static inline Ref<PageMenuCtrl> Ins;
    Ref<GameObject> background;
    Ref<PanelMenu> panelMenu;
    Ref<ButtonCtrl> btnWithdrawConsent;
    Ref<ButtonCtrl> btnRateUs;
    Prefabs* prefabsLocal = nullptr;

    void Awake() override;
    void Start() override;

    void InitMenu();
    void ClickStart(ButtonCtrl* btn);
    void ClickAbout(ButtonCtrl* btn);
    void ClickExit(ButtonCtrl* btn);
    void BtnWithdrawConsent(ButtonCtrl* btn);

    // The about message: the credit line, an empty line and the version.
    static const char* const kAboutMessage;
};

}  // namespace SpaceMenu
