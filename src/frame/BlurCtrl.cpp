/*
 * The work is split over two frames: StickBehind shows the layer and refreshes the snapshot at
 * once, and the PlaceBehind coroutine sets the draw order and runs the panel's focus action on the
 * next frame. Disable hides the layer and the snapshot together.
 */
#include "frame/BlurCtrl.h"

#include "engine/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "frame/BackgroundCtrl.h"
#include "frame/BasePage.h"
#include "frame/BasePanel.h"
#include "frame/BaseScene.h"
#include "frame/PrefabMake.h"
#include "frame/SceneGameCtrl.h"

void BlurCtrl::Awake() {
    Ins = this;
    transform()->SetAsFirstSibling();
    gameObject()->SetActive(false);
}

void BlurCtrl::Start() {
    if (matBlur) matBlur->SetFloat("_Size", BlurSize(Screen::dpi(), SceneGameCtrl::Ins() != nullptr));
}

float BlurCtrl::BlurSize(float dpi, bool inGame) {
    const float base = inGame ? 28.0f : 1.5f;
    // The base sizes hold at 420 dpi and scale in proportion: in a game scene, 210 dpi gives 28 *
    // 210 / 420 = 14. A dpi of 0 would scale the blur away to nothing, hence the unscaled base.
    return dpi == 0.0f ? base : base * dpi / 420.0f;
}

void BlurCtrl::StickBehind(BasePanel* panelInstance, bool updateBackground) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (updateBackground) {
        if (!background) {
            BaseScene* scene = BaseScene::Ins.get();
            BasePage* page = BasePage::Ins.get();
            if (scene && scene->prefabsShared && page)
                background = PrefabMake::LoadInUI<BackgroundCtrl>(scene->prefabsShared->backgroundCtrl,
                                                                  page->transform(), std::nullopt, true);
        }
        if (background) background->UpdateTexture();
    }
    StartCoroutine(PlaceBehind(panelInstance));
}

Routine BlurCtrl::PlaceBehind(Ref<BasePanel> panel) {
    co_await NextFrame();
    BasePanel* target = panel.get();
    // The panel may be gone after the frame waited; then there is neither a move nor a focus.
    if (!target) co_return;
    Transform* t = target->transform();
    if (t->parent() == transform()->parent()) {
        // Index rules of a remove-then-insert move: taking the blur out of a place below the
        // panel shifts the panel down by one. The panel need not be the last child (a readout
        // may keep itself drawn over everything).
        const int i = t->GetSiblingIndex();
        // With the blur at 1 and the panel at 4, index 3 is right; with the blur at 5 and the
        // panel at 2, index 2 pushes the panel up to 3.
        transform()->SetSiblingIndex(transform()->GetSiblingIndex() < i ? i - 1 : i);
    }
    if (Action focus = target->OnEnterFocus) focus();
}

void BlurCtrl::Disable() {
    gameObject()->SetActive(false);
    if (background) background->Disable();
}
