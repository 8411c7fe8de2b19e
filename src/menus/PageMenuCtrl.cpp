/*
 * Builds the menu's background and blur, wires its buttons and opens the privacy panel when
 * consent is still undecided. All of this happens once, in InitMenu, which Start calls after Awake
 * has published Ins. The click handlers load their panels through BaseScene and do nothing when
 * the scene or its shared prefabs are missing. Handlers placed on a loaded panel's own buttons
 * hold a Ref to it and look it up again at the click, since the panel may be gone by then.
 */
#include "menus/PageMenuCtrl.h"

#include "engine/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "frame/BaseScene.h"
#include "frame/BlurCtrl.h"
#include "frame/CityData.h"
#include "frame/GameData.h"
#include "frame/PrefabMake.h"
#include "frame/Saves.h"
#include "frame/Settings.h"
#include "menus/PanelMap.h"
#include "menus/PanelMenu.h"
#include "menus/PanelMessageBox.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"

namespace SpaceMenu {

const char* const PageMenuCtrl::kAboutMessage = "Interface design: the Rubble team\r\n\r\nVersion 0.1.6";

void PageMenuCtrl::Awake() {
    BasePage::Awake();
    Ins = this;
}

void PageMenuCtrl::Start() { InitMenu(); }

void PageMenuCtrl::InitMenu() {
    BaseScene* scene = BaseScene::Ins.get();
    if (prefabsLocal) {
        if (GameObject* back = PrefabMake::LoadInUI(prefabsLocal->background, transform(), std::nullopt, true)) {
            background = back;
            back->SetActive(true);
            // The background goes behind all its siblings, and the index after it is kept for the
            // blur. With the background at 0 the blur is placed at 1, above the background and
            // below the rest of the menu, so the background has to be placed first.
            back->transform()->SetAsFirstSibling();
            defaultBlurSiblingIndex = back->transform()->GetSiblingIndex() + 1;
        }
    }
    if (scene && scene->prefabsShared)
        if (GameObject* blur = PrefabMake::LoadInUI(scene->prefabsShared->blur, transform(), std::nullopt, true)) {
            blur->transform()->SetSiblingIndex(defaultBlurSiblingIndex);
            blur->SetActive(true);
        }

    if (PanelMenu* menu = panelMenu.get()) {
        if (menu->btnStart) menu->btnStart->Click = [this](ButtonCtrl* b) { ClickStart(b); };
        if (menu->btnAbout) menu->btnAbout->Click = [this](ButtonCtrl* b) { ClickAbout(b); };
        if (menu->btnExit) menu->btnExit->Click = [this](ButtonCtrl* b) { ClickExit(b); };
    }
    if (btnWithdrawConsent) {
        btnWithdrawConsent->Click = [this](ButtonCtrl* b) { BtnWithdrawConsent(b); };
        // Shown once the withdraw panel exists among the menu's templates.
        btnWithdrawConsent->gameObject()->SetActive(prefabsLocal && prefabsLocal->panelWithdrawConsent);
    }
    if (btnRateUs) {
        // Only a saved value of 1 shows the button, and it gets a click handler only then.
        const bool rated = Saves::ReadRateUs() == 1;
        btnRateUs->gameObject()->SetActive(rated);
        if (rated)
            btnRateUs->Click = [](ButtonCtrl*) { Application::OpenURL(GameData::Ins().settings.StoreAddress()); };
    }
    // Only -1 opens the policy panel. AdMobCtrl starts the ads on 0 alone, so another saved value
    // leaves them off without asking again here.
    if (Saves::ReadNpa() == -1 && scene && prefabsLocal) scene->LoadPanel(prefabsLocal->panelPolicy);
}

void PageMenuCtrl::ClickStart(ButtonCtrl*) {
    BaseScene* scene = BaseScene::Ins.get();
    if (!scene || !scene->prefabsShared) return;
    PanelMap* map = scene->LoadPanel<PanelMap>(scene->prefabsShared->panelMap);
    if (!map) return;
    map->AnimateAppear();
    Ref<PanelMap> mapRef = map;
    if (map->btnOk)
        map->btnOk->Click = [mapRef](ButtonCtrl*) {
            PanelMap* m = mapRef.get();
            // OK does nothing until a city is selected, and the map stays open. The difficulty is
            // stored before the scene load is requested, so it is already set when the city
            // starts.
            if (!m || !m->selectedCity) return;
            Settings::difficulLevel = m->selectedDifficult;
            if (BaseScene* s = BaseScene::Ins.get()) s->LoadScene(m->selectedCity->name);
        };
    if (map->btnCancel)
        map->btnCancel->Click = [mapRef](ButtonCtrl*) {
            if (PanelMap* m = mapRef.get()) m->Close();
        };
}

void PageMenuCtrl::ClickAbout(ButtonCtrl*) {
    BaseScene* scene = BaseScene::Ins.get();
    if (!scene || !scene->prefabsShared) return;
    PanelMessageBox* box = scene->LoadPanel<PanelMessageBox>(scene->prefabsShared->panelMessageBox);
    if (!box) return;
    if (AnimUI* anim = box->GetComponent<AnimUI>()) anim->Appear(1.2f, 0.0f, 10.0f);
    if (box->txtHeader) box->txtHeader->text = "About";
    if (box->txtMessage) box->txtMessage->text = kAboutMessage;
    Ref<PanelMessageBox> boxRef = box;
    if (box->btnOk)
        box->btnOk->Click = [boxRef](ButtonCtrl*) {
            PanelMessageBox* b = boxRef.get();
            if (!b) return;
            // Used in two ways: handed to the disappear animation to run at its end, or called at
            // once when the panel has no AnimUI. It looks up the scene only when it runs, which
            // may be some frames after the click.
            auto close = [boxRef] {
                if (BaseScene* s = BaseScene::Ins.get()) s->ClosePanel(boxRef.get());
            };
            if (AnimUI* anim = b->GetComponent<AnimUI>()) {
                anim->Disappear(0.0f, 7.0f, close);
            } else {
                close();
            }
        };
}

void PageMenuCtrl::ClickExit(ButtonCtrl*) { Application::Quit(); }

void PageMenuCtrl::BtnWithdrawConsent(ButtonCtrl*) {
    if (BaseScene* scene = BaseScene::Ins.get(); scene && prefabsLocal) scene->LoadPanel(prefabsLocal->panelWithdrawConsent);
}

}  // namespace SpaceMenu
