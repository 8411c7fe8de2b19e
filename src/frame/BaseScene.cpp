/*
 * Routes the back key, keeps the chain of open panels and runs scene changes. Opening and closing
 * both end in OnLoadPanel or OnUnloadPanel, which move the blur layer or, without one, give the
 * focus themselves a frame later. The chain holds weak spots where panels were destroyed
 * elsewhere, so the top is read through focusedPanel, which clears them first.
 */
#include "frame/BaseScene.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "frame/BlurCtrl.h"
#include "frame/FadeEffect.h"
#include "frame/SceneLoading.h"

void BaseScene::Awake() {
    Ins = this;
    if (!adMobCtrl && prefabsShared && prefabsShared->adMobCtrl) adMobCtrl = PrefabMake::LoadInWorld(prefabsShared->adMobCtrl);
}

void BaseScene::Start() { Screen::SetSleepTimeout(Screen::kNeverSleep); }

void BaseScene::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // A full-screen ad has the screen: the panels under it must not close behind it.
    if (AdService::showing()) return;
    if (BasePanel* panel = focusedPanel()) {
        panel->OnBack();
    } else if (BasePage* page = activePage.get()) {
        page->OnBack();
    }
}

Transform* BaseScene::canvasTransform() const { return canvasRect ? canvasRect->transform() : nullptr; }

void BaseScene::CloseActivePage() {
    if (BasePage* page = activePage.get()) Destroy(page->gameObject());
    activePage = nullptr;
}

BasePanel* BaseScene::focusedPanel() {
    std::erase_if(openedPanelsChain, [](const Ref<BasePanel>& p) { return !p; });
    return openedPanelsChain.empty() ? nullptr : openedPanelsChain.back().get();
}

void BaseScene::OnLoadPanel(BasePanel* panel) {
    // Read before the new panel joins the chain: null means it is the first over the page, the one
    // case that may ask for a new snapshot.
    BasePanel* below = focusedPanel();
    const bool refreshBackground = below == nullptr && activePage && activePage->useStaticBackground;
    if (BlurCtrl* blur = BlurCtrl::Ins.get()) {
        blur->StickBehind(panel, refreshBackground);
    } else {
        StartCoroutine(GiveFocusNextFrame(panel));
    }
    if (below)
        if (Action lost = below->OnLostFocus) lost();
    openedPanelsChain.emplace_back(panel);
}

// The closing panel must already be out of the chain, or it would be taken for the top and get the
// focus back.
void BaseScene::OnUnloadPanel() {
    BlurCtrl* blur = BlurCtrl::Ins.get();
    if (BasePanel* top = focusedPanel()) {
        if (blur) {
            blur->StickBehind(top, false);
        } else {
            StartCoroutine(GiveFocusNextFrame(top));
        }
        return;
    }
    if (!blur) return;
    const int home = activePage ? activePage->defaultBlurSiblingIndex : -1;
    if (home == -1) {
        blur->Disable();
    } else {
        blur->transform()->SetSiblingIndex(home);
    }
}

// Takes a Ref and looks again after the wait, since the panel may be destroyed within that frame.
Routine BaseScene::GiveFocusNextFrame(Ref<BasePanel> panel) {
    co_await NextFrame();
    if (BasePanel* p = panel.get())
        if (Action focus = p->OnEnterFocus) focus();
}

void BaseScene::RemoveFromChain(BasePanel* panel) {
    std::erase_if(openedPanelsChain, [panel](const Ref<BasePanel>& p) { return !p || p.get() == panel; });
}

// Taking the panel out of the chain before OnUnloadPanel lets the one below come up as the top.
void BaseScene::ClosePanel(BasePanel* panelInstance) {
    RemoveFromChain(panelInstance);
    if (panelInstance) Destroy(panelInstance->gameObject());
    OnUnloadPanel();
}

void BaseScene::EnablePanel(BasePanel* panelInstance) {
    if (!panelInstance) return;
    panelInstance->gameObject()->SetActive(true);
    OnLoadPanel(panelInstance);
}

void BaseScene::DisablePanel(BasePanel* panelInstance) {
    RemoveFromChain(panelInstance);
    if (panelInstance) panelInstance->gameObject()->SetActive(false);
    OnUnloadPanel();
}

void BaseScene::LoadScene(const std::string& newScene, Action act) {
    // The fade may run the lambda after this object is gone, so it holds a Ref instead of a bare
    // pointer. If the scene object has died, the load goes ahead without the loading panel.
    Ref<BaseScene> self = this;
    auto load = [self, newScene, act = std::move(act)] {
        onSceneQuit.Invoke();
        if (act) act();
        BaseScene* scene = self.get();
        SceneLoading* loading = nullptr;
        if (scene && scene->prefabsShared)
            loading = PrefabMake::LoadInUI<SceneLoading>(scene->prefabsShared->sceneLoad, scene->canvasTransform());
        if (loading) {
            loading->Init(newScene);
        } else {
            SceneManager::LoadSceneAsync(newScene);
        }
    };
    if (FadeEffect* fade = FadeEffect::Ins.get()) {
        fade->SunSet(std::move(load));
    } else {
        load();
    }
}
