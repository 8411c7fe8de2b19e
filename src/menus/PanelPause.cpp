/*
 * Holds the game paused while the panel is up and routes the ways out of it. Continue and main
 * menu end the pause themselves, while the difficulty button puts the map panel on top with the
 * pause still in force. From the map, OK either just closes it or stores the difficulty and loads
 * the chosen city.
 */
#include "menus/PanelPause.h"

#include "engine/Time.h"
#include "frame/BaseScene.h"
#include "frame/CityData.h"
#include "frame/SceneGameCtrl.h"
#include "frame/Settings.h"
#include "engine/ui/Text.h"
#include "menus/PanelMap.h"
#include "weapons/PageGameCtrl.h"
#include "widgets/ButtonCtrl.h"

namespace SpaceGame {

void PanelPause::Start() {
    PauseStart();
    if (btnContinue)
        btnContinue->Click = [this](ButtonCtrl*) {
            PauseEnd();
            if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(this);
        };
    if (btnDifficulty) {
        // Added to whatever the button already does.
        auto before = btnDifficulty->Click;
        btnDifficulty->Click = [this, before](ButtonCtrl* button) {
            if (before) before(button);
            OpenMap();
        };
    }
    if (btnMainMenu)
        btnMainMenu->Click = [](ButtonCtrl*) {
            // The pause is lifted before the scene change, so that it is not carried into the
            // menu.
            PauseEnd();
            if (BaseScene* scene = BaseScene::Ins.get()) scene->LoadScene("Menu");
        };
    if (btnFpsMonitor)
        btnFpsMonitor->Click = [this](ButtonCtrl*) {
            if (PageGameCtrl* page = PageGameCtrl::Ins.get()) page->SetFpsMonitorShown(!page->fpsMonitorShown());
            ShowFpsMonitorChoice();
        };
    // The label is read back from the page rather than flipped, so it shows Off when there is no
    // page.
    ShowFpsMonitorChoice();
}

void PanelPause::ShowFpsMonitorChoice() {
    const PageGameCtrl* page = PageGameCtrl::Ins.get();
    if (btnFpsMonitor && btnFpsMonitor->label)
        btnFpsMonitor->label->text = page && page->fpsMonitorShown() ? "FPS counter: On" : "FPS counter: Off";
}

void PanelPause::OnBack() {
    if (btnContinue) btnContinue->Tap();
}

void PanelPause::OpenMap() {
    BaseScene* scene = BaseScene::Ins.get();
    if (!scene || !scene->prefabsShared) return;
    PanelMap* map = scene->LoadPanel<PanelMap>(scene->prefabsShared->panelMap);
    if (!map) return;
    Ref<PanelMap> mapRef = map;
    // The game is paused here, and a paused game runs no scaled animation: the map panel is
    // closed at once, not through its pop-out.
    auto closeMap = [mapRef] {
        if (BaseScene* s = BaseScene::Ins.get()) s->ClosePanel(mapRef.get());
    };
    // PanelMap::Start does not touch OK or cancel, so these handlers hold whether it runs before
    // or after them.
    if (map->btnOk)
        map->btnOk->Click = [mapRef, closeMap](ButtonCtrl*) {
            PanelMap* m = mapRef.get();
            SceneGameCtrl* game = SceneGameCtrl::Ins();
            if (!m || !m->selectedCity) return;
            // With nothing changed, closing the map leads back to the pause panel and the level
            // goes on. One difference is enough to load: the same city with Easy turned to Hard
            // starts afresh.
            if (game && m->selectedCity == game->activeCity && m->selectedDifficult == Settings::difficulLevel) {
                closeMap();
                return;
            }
            Settings::difficulLevel = m->selectedDifficult;
            Time::SetTimeScale(1.0f);
            // The city's name doubles as the name of its scene.
            if (BaseScene* s = BaseScene::Ins.get()) s->LoadScene(m->selectedCity->name);
        };
    if (map->btnCancel) map->btnCancel->Click = [closeMap](ButtonCtrl*) { closeMap(); };
}

}  // namespace SpaceGame
