/*
 * Builds the main menu's backdrop, its page and its two privacy panels, and registers each as a
 * template in GameData. The menu page points at menuPrefabs, where the handles of the other three
 * are stored, so it can reach them whatever the order of registration. Each builder adds its
 * controller to the root, if it has one, then lays out the widgets and puts them into the
 * controller's fields; what a press does is left to the controllers.
 */
#include "content/art/UiArt.h"
#include "content/ui/Screens.h"
#include "content/ui/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/GameData.h"
#include "menus/PageMenuCtrl.h"
#include "menus/PanelMenu.h"
#include "menus/PanelPolicy.h"
#include "menus/PanelWithdrawConsent.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"

namespace {
using namespace Ui;

// The sky stretches over any screen; the skyline keeps its shape, anchored at the bottom
// and wide enough for 21:9, so narrower screens crop its sides.
void BuildBackground(GameObject& root) {
    root.AddComponent<RectTransform>();
    // Pictures of the backdrop take no raycasts, so a press is not caught by the scenery.
    Image("sky", root.transform(), Place::Fill(), glm::vec4(1.0f), UiArt::MenuSky())->raycastTarget = false;
    // With 1440 units for a 4:3 screen the height is 1080, so 21:9 is 2520 wide and the 2640 of
    // the skyline leaves 60 to spare on each side.
    Image("skyline", root.transform(), Place::At({0.5f, 0.0f}, {0, 0}, {2640, 693}), glm::vec4(1.0f),
          UiArt::MenuSkyline())
        ->raycastTarget = false;
}

void BuildMenuPage(GameObject& root) {
    root.AddComponent<RectTransform>();
    auto* page = root.AddComponent<SpaceMenu::PageMenuCtrl>();
    page->prefabsLocal = &GameData::Ins().menuPrefabs;
    Transform* t = root.transform();

    Label("title", t, Place::At({0.5f, 1.0f}, {0, -70}, {1200, 150}), "RUBBLE", Type::title + 40, Palette::accent,
          TextAnchor::MiddleCenter, true);
    Label("subtitle", t, Place::At({0.5f, 1.0f}, {0, -222}, {1200, 60}), "Level the city. Any way you like.",
          Type::body, Palette::text);

    // The buttons end at 150, 298 and 446 of the 470 units, with gaps of 36.
    RectTransform* menuRect = Node("panelMenu", t, Place::Centre({0, -120}, {560, 470}));
    auto* menu = menuRect->gameObject()->AddComponent<SpaceMenu::PanelMenu>();
    Transform* m = menuRect->transform();
    ButtonStyle big = Primary();
    big.fontSize = Type::header;
    menu->btnStart = Button("btnStart", m, Place::At({0.5f, 1.0f}, {0, 0}, {560, 150}), "Play", big);
    menu->btnAbout = Button("btnAbout", m, Place::At({0.5f, 1.0f}, {0, -186}, {560, 112}), "About", Secondary());
    menu->btnExit = Button("btnExit", m, Place::At({0.5f, 1.0f}, {0, -334}, {560, 112}), "Exit", Secondary());

    page->btnRateUs = Button("btnRateUs", t, Place::At({1, 0}, {-40, 40}, {300, 96}), "Rate us", Secondary(),
                             UiArt::Star());
    page->btnWithdrawConsent = Button("btnWithdrawConsent", t, Place::At({0, 0}, {40, 40}, {300, 96}), "Privacy",
                                      Secondary());
    // PanelMenu is built inside the page and has no template of its own, so the page is given it
    // directly.
    page->panelMenu = menu;
}

void BuildPolicy(GameObject& root) {
    auto* policy = root.AddComponent<SpaceMenu::PanelPolicy>();
    root.AddComponent<AnimUI>()->appear = true;  // it opens in the menu, where the game is never paused
    Transform* body = PanelFrame(root, {1160, 760}, "Your privacy").body;
    // The bottom inset of 400 keeps the text above the link, which reaches up to 318 + 76 = 394. A
    // longer message has to fit in the 210 units left.
    Label("message", body, Place::Fill({70, 400, 70, 150}),
          "Rubble shows video ads you can choose to watch for coins. Please read our privacy policy and accept it to "
          "play.",
          Type::body, Palette::text);
    // The link reads as one: underlined accent text on no body of its own.
    ButtonStyle link{glm::vec4(0.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.08f), Type::body};
    ButtonCtrl* linkButton = Button("btnPrivacyPolicy", body, Place::At({0.5f, 0.0f}, {0, 318}, {520, 76}),
                                    "Read the privacy policy", link);
    // Without a label there is nothing to colour, and the line is left out too, so that it does
    // not underline an empty button.
    if (linkButton->label) {
        linkButton->label->color = Palette::accent;
        Image("underline", linkButton->transform(), Place::At({0.5f, 0.0f}, {0, 10}, {400, 3}), Palette::accent)
            ->raycastTarget = false;
    }
    policy->linkPrivacyPolicy = linkButton;
    policy->btnCheckbox = Button("btnCheckbox", body, Place::At({0, 0}, {90, 196}, {104, 104}), "", Secondary(),
                                 UiArt::CheckboxEmpty());
    Label("checkboxLabel", body, Place::At({0, 0}, {222, 196}, {860, 104}), "I have read and accept the privacy policy",
          Type::body, Palette::text, TextAnchor::MiddleLeft);
    // The button starts with the empty picture. The panel holds both, so that it can swap them as
    // the box is ticked.
    policy->checkboxEmpty = UiArt::CheckboxEmpty();
    policy->checkboxFull = UiArt::CheckboxFull();
    policy->btnOk = Button("btnOk", body, Place::At({0.5f, 0.0f}, {0, 44}, {400, 110}), "OK", Primary());
    // Idle and pressed share one colour while the button is disabled, so pressing it shows no
    // response.
    policy->colorDisabledIdle = policy->colorDisabledActive = Palette::off;
    policy->colorEnabledIdle = Palette::accent;
    policy->colorEnabledActive = Palette::accentPressed;
}

void BuildWithdrawConsent(GameObject& root) {
    auto* withdraw = root.AddComponent<SpaceMenu::PanelWithdrawConsent>();
    root.AddComponent<AnimUI>();  // the panel plays its own pop-in
    Transform* body = PanelFrame(root, {1040, 600}, "Privacy").body;
    Label("message", body, Place::Fill({70, 180, 70, 150}),
          "Withdraw your consent to the privacy policy? You will be asked again before you can play.", Type::body,
          Palette::text);
    // Centred 220 to either side and 380 wide, the buttons leave 60 units between them, which
    // helps against pressing the wrong one.
    withdraw->btnNo = Button("btnNo", body, Place::At({0.5f, 0.0f}, {-220, 44}, {380, 110}), "Keep", Primary());
    withdraw->btnYes = Button("btnYes", body, Place::At({0.5f, 0.0f}, {220, 44}, {380, 110}), "Withdraw", Danger());
}
}  // namespace

namespace Screens {
// Has to run before the menu is created, since the handles are set only here.
void RegisterMenu() {
    GameData& data = GameData::Ins();
    data.sharedPages.pageMenuCtrl = Templates::Register("PageMenuCtrl", BuildMenuPage);
    data.menuPrefabs.background = Templates::Register("MenuBackground", BuildBackground);
    data.menuPrefabs.panelPolicy = Templates::Register("PanelPolicy", BuildPolicy);
    data.menuPrefabs.panelWithdrawConsent = Templates::Register("PanelWithdrawConsent", BuildWithdrawConsent);
}
}  // namespace Screens
