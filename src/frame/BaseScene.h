// BaseScene: the scene object that owns the UI canvas and the screen protocol of every page
// and panel: one page at a time, a chain of panels over it (the last has the focus and the
// blur layer sits directly behind it), and scene changes behind a fade and a loading panel.
// Whichever scene the game starts in makes the process's rewarded-ad controller, which then
// outlives every scene.
#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "frame/BasePage.h"
#include "frame/BasePanel.h"
#include "frame/PageMake.h"
#include "frame/TemplateLists.h"

class Canvas;
class RectTransform;

class BaseScene : public Component {
public:
    static inline Ref<BaseScene> Ins;  // the current scene object
    static inline Ref<GameObject> adMobCtrl;  // the ad controller's object, made once
    Ref<BasePage> activePage;
    SharedPrefabs* prefabsShared = nullptr;
    SharedPages* pages = nullptr;
    Ref<Canvas> canvas;
    Ref<RectTransform> canvasRect;  // parent of the pages and of the loading panel
    std::vector<Ref<BasePanel>> openedPanelsChain;  // in opening order; the last has the focus

    // Invoked when a scene is about to be left, after the fade-out and before the next scene
    // loads (the terrain deformer puts back the terrain it has cut). Process-wide, so that a
    // subscriber need not find the scene object first.
    static inline Event<> onSceneQuit;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Closes the active page and opens a copy of `pagePrefab` over the whole canvas.
    template <typename T = BasePage>
    T* LoadPage(const TemplateRef& pagePrefab) {
        CloseActivePage();
        T* page = PageMake::Load<T>(pagePrefab, canvasTransform());
        activePage = page;
        return page;
    }
    void CloseActivePage();

    // Opens a copy of `panelPrefab` under `parent` (the active page when none) and registers it
    // in the chain.
    template <typename T = BasePanel>
    T* LoadPanel(const TemplateRef& panelPrefab, Transform* parent = nullptr) {
        if (!parent) parent = activePage ? activePage->transform() : canvasTransform();
        T* panel = PrefabMake::LoadInUI<T>(panelPrefab, parent);
        if (panel) OnLoadPanel(panel);
        return panel;
    }
    // Removes the panel from the chain and destroys it; the focus moves to the one below.
    void ClosePanel(BasePanel* panelInstance);
    // Shows a kept panel again and registers it (the weapon shop is shown and hidden).
    void EnablePanel(BasePanel* panelInstance);
    // Removes the panel from the chain and hides it.
    void DisablePanel(BasePanel* panelInstance);

    // Fades out, runs `act`, then loads `newScene` behind the loading panel. Dropped while a
    // fade runs.
    void LoadScene(const std::string& newScene, Action act = nullptr);

    // The panel with the focus (the last of the chain), or null.
    BasePanel* focusedPanel();

protected:
    void OnLoadPanel(BasePanel* panel);
    void OnUnloadPanel();

private:
    Transform* canvasTransform() const;
    void RemoveFromChain(BasePanel* panel);
    Routine GiveFocusNextFrame(Ref<BasePanel> panel);
};
