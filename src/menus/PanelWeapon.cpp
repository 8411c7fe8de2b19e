/*
 * Runs the weapon shop: it turns pages of weapon buttons, frames the chosen one and trades coins
 * for charges. Start prepares the buttons, hides the panel and wires it; Open shows it, pauses and
 * redraws the page, and Close reverses that. The choice itself lives in WeaponCtrl::currentWeapon,
 * which both the highlight and the purchase read. When the coins fall short, the purchase turns
 * into the offer of more coins.
 */
#include "menus/PanelWeapon.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelAddCoins.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/WeaponCtrl.h"
#include "widgets/PageArrows.h"

namespace SpaceGame {

void PanelWeapon::Awake() { Ins = this; }

// Coins can change while the shop is hidden, so the label is read afresh at each showing.
void PanelWeapon::OnEnable() { UpdateBalanceText(); }

void PanelWeapon::Start() {
    weaponCtrl = WeaponCtrl::Ins;
    pageGame = PageGameCtrl::Ins;
    // Must come before the lookup below, which reads a button's parentPageIndex: Init is what
    // hands each button its page number.
    PreparePages();
    // Hiding the panel does not end this method; the wiring below still runs, so the buttons are
    // ready when Open shows it.
    gameObject()->SetActive(false);
    if (pageGame && WeaponCtrl::currentWeapon) pageGame->UpdateWeaponPanelButton(*WeaponCtrl::currentWeapon);
    // The shop first opens at the page of the weapon in use, or at page 0 when there is none.
    if (ButtonWeaponCtrl* current = GetCurrentWeaponButton()) activePageIndex = current->parentPageIndex;

    OnEnterFocus = [this] {
        if (btnLuckyBox && btnLuckyBox->imgIcon) btnLuckyBox->imgIcon->material = luckyHot;
    };
    OnLostFocus = [this] {
        if (btnLuckyBox && btnLuckyBox->imgIcon) btnLuckyBox->imgIcon->material = luckyCold;
    };

    if (pageGame && pageGame->btnWeaponPanel) pageGame->btnWeaponPanel->Click = [this](ButtonCtrl*) { Open(); };
    if (btnAddCoins) btnAddCoins->Click = [this](ButtonCtrl*) { OpenAddCoins("Add More Coins!"); };
    const Prefabs* local = pageGame ? pageGame->prefabsLocal : nullptr;
    if (btnLuckyBox) {
        // Shown once the lucky box exists among the game page's templates.
        const bool available = local && local->panelLuckyBox;
        btnLuckyBox->gameObject()->SetActive(available);
        btnLuckyBox->Click = [this](ButtonCtrl*) {
            BaseScene* scene = BaseScene::Ins.get();
            if (scene && pageGame && pageGame->prefabsLocal) scene->LoadPanel(pageGame->prefabsLocal->panelLuckyBox);
        };
    }
    if (btnBuy) btnBuy->Click = [this](ButtonCtrl*) { TryToBuy(); };
    if (btnOk) btnOk->Click = [this](ButtonCtrl*) { Close(); };
    BindPageArrows(btnPrevPage.get(), btnNextPage.get(), &activePageIndex,
                   [this] { return static_cast<int>(pages.size()) - 1; }, [this] { SwitchPage(); });
}

void PanelWeapon::OnBack() {
    if (btnOk) btnOk->Tap();
}

void PanelWeapon::Open() {
    if (BaseScene* scene = BaseScene::Ins.get()) scene->EnablePanel(this);
    PauseStart();
    // Needs the panel enabled first: HighlightItem tests activeInHierarchy, and under a hidden
    // panel it would find the button inactive and hide the frame.
    SwitchPage();
    if (pageGame) {
        if (pageGame->imgWarning) pageGame->imgWarning->SetActive(false);
        if (pageGame->txtWarning) pageGame->txtWarning->SetActive(false);
    }
}

void PanelWeapon::Close() {
    if (BaseScene* scene = BaseScene::Ins.get()) scene->DisablePanel(this);
    PauseEnd();
    if (pageGame) {
        // The weapon or its charges may have changed in the shop, so the game page's button is
        // brought up to date.
        if (WeaponCtrl::currentWeapon) pageGame->UpdateWeaponPanelButton(*WeaponCtrl::currentWeapon);
    }
}

ButtonWeaponCtrl* PanelWeapon::GetCurrentWeaponButton() const {
    return WeaponCtrl::currentWeapon ? ButtonWeaponCtrl::Of(WeaponCtrl::currentWeapon->type) : nullptr;
}

void PanelWeapon::UpdateBalanceText() {
    if (!txtBallance) return;
    if (SceneGameCtrl* scene = SceneGameCtrl::Ins()) txtBallance->text = std::to_string(scene->balance());
}

void PanelWeapon::OnWeaponSelect(ButtonWeaponCtrl* button) {
    // The tapped button is passed in directly, so the frame does not wait for SwitchWeapon to
    // change the current weapon.
    HighlightItem(button);
    if (weaponCtrl && button && button->data) weaponCtrl->SwitchWeapon(button->data);
}

// Null stands for the button of the current weapon.
void PanelWeapon::HighlightItem(ButtonWeaponCtrl* button) {
    if (!button) button = GetCurrentWeaponButton();
    // When that button lies on a page not shown, the frame has no place to go. Leaving here also
    // keeps the name, price and buy button as they were, so turning pages does not clear them.
    if (!button || !button->gameObject()->activeInHierarchy()) {
        if (highlightTfm) highlightTfm->gameObject()->SetActive(false);
        return;
    }
    if (highlightTfm) {
        highlightTfm->gameObject()->SetActive(true);
        highlightTfm->SetPosition(button->transform()->position());
    }
    const WeaponData* data = button->data;
    if (!data) return;
    if (txtWeaponName) txtWeaponName->text = data->name;
    if (txtWeaponPrice) txtWeaponPrice->text = std::to_string(data->price);
    if (btnBuy)
        btnBuy->gameObject()->SetActive(!WeaponCtrl::IsLocked(*data) && !data->isFree());
}

void PanelWeapon::TryToBuy() {
    WeaponData* weapon = WeaponCtrl::currentWeapon;
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!weapon || !scene || weapon->isFree()) return;
    // Worked out in 64 bits so that the subtraction cannot overflow. With 250 coins and a price of
    // 300 the rest is -50 and the coin offer opens; with exactly 300 the rest is 0 and the
    // purchase goes through.
    const int64_t rest = static_cast<int64_t>(scene->balance()) - weapon->price;
    if (rest < 0) {
        OpenAddCoins("No More Coins!");
        return;
    }
    {
        Saves::Batch purchase;  // the coins go only with the charge they buy
        scene->SetBalance(static_cast<int32_t>(rest));
        if (ButtonWeaponCtrl* button = ButtonWeaponCtrl::Of(weapon->type)) button->Add(1);
    }
    UpdateBalanceText();
}

// Returns null when there is no scene, no local templates or no panel loaded.
PanelAddCoins* PanelWeapon::OpenAddCoins(const std::string& header) {
    BaseScene* scene = BaseScene::Ins.get();
    const Prefabs* local = pageGame ? pageGame->prefabsLocal : nullptr;
    if (!scene || !local) return nullptr;
    PanelAddCoins* offer = scene->LoadPanel<PanelAddCoins>(local->panelAddCoins);
    if (offer) offer->LoadPreset_Coins(header);
    return offer;
}

void PanelWeapon::SwitchPage() {
    // Hiding all pages first means the previous index need not be known; an index out of range
    // leaves no page showing.
    for (const Ref<GameObject>& page : pages)
        if (page) page->SetActive(false);
    if (activePageIndex >= 0 && activePageIndex < static_cast<int>(pages.size()) && pages[activePageIndex])
        pages[activePageIndex]->SetActive(true);
    // Follows the page change because the frame depends on whether the current weapon's button is
    // now active.
    HighlightItem(nullptr);
    // A single page counts as the first.
    const bool first = activePageIndex == 0;
    const bool last = !first && activePageIndex == static_cast<int>(pages.size()) - 1;
    // With three pages, index 0 hides the previous arrow, index 2 the next one, and index 1
    // neither.
    if (btnPrevPage) btnPrevPage->gameObject()->SetActive(!first);
    if (btnNextPage) btnNextPage->gameObject()->SetActive(!last);
}

void PanelWeapon::PreparePages() {
    for (size_t p = 0; p < pages.size(); ++p)
        if (pages[p])
            for (ButtonWeaponCtrl* button : pages[p]->GetComponentsInChildren<ButtonWeaponCtrl>(true))
                button->Init(static_cast<int>(p));
}

}  // namespace SpaceGame
