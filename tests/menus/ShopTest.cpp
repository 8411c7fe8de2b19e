// The weapon shop and its weapon buttons: opening pauses, pages and arrows, the highlight,
// locks, and buying with and without enough coins.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelAddCoins.h"
#include "menus/PanelWeapon.h"
#include "support/GameUiFixture.h"
#include "widgets/ButtonCtrl.h"

namespace {
using W = Enums::Weapon;

class ShopTest : public GameUiFixture {
protected:
    SpaceGame::PanelWeapon& shop() { return *SpaceGame::PanelWeapon::Ins.get(); }
    void OpenShop() {
        Tap("btnWeaponPanel");
        ASSERT_TRUE(shop().gameObject()->activeSelf());
    }
    bool Shown(Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    ButtonWeaponCtrl* ButtonOf(W type) { return Weapon(type).btn.get(); }
    std::string ButtonName(W type) { return "btn" + std::string(Enums::Name(type)); }
    void Unlock(W type) { Weapon(type).minedStars = Weapon(type).starsToUnlock; }
};

TEST_F(ShopTest, OpeningPausesAndHidesTheWarningAndDoneResumes) {
    EXPECT_FALSE(shop().gameObject()->activeSelf()) << "hidden after its first frame";
    page->imgWarning->SetActive(true);
    page->txtWarning->SetActive(true);
    OpenShop();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(page->imgWarning->activeSelf());
    EXPECT_EQ(BaseScene::Ins->focusedPanel(), &shop());
    Tap("btnOk");
    EXPECT_FALSE(shop().gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(BaseScene::Ins->focusedPanel(), nullptr);
}

TEST_F(ShopTest, PagesShowOnlyTheArrowsThatLeadSomewhere) {
    OpenShop();
    ASSERT_EQ(shop().pages.size(), 2u);
    EXPECT_FALSE(Shown(shop().btnPrevPage.get()));
    EXPECT_TRUE(Shown(shop().btnNextPage.get()));
    EXPECT_TRUE(Shown(shop().pages[0]));
    Tap("btnNextPage");
    EXPECT_TRUE(Shown(shop().btnPrevPage.get()));
    EXPECT_FALSE(Shown(shop().btnNextPage.get()));
    EXPECT_FALSE(Shown(shop().pages[0]));
    EXPECT_TRUE(Shown(shop().pages[1]));
    // Reopened, it shows the page shown last; the current weapon's button is not there, so
    // the highlight is hidden.
    Tap("btnOk");
    OpenShop();
    EXPECT_EQ(shop().activePageIndex, 1);
    EXPECT_FALSE(Shown(shop().highlightTfm.get()));
}

TEST_F(ShopTest, TheHighlightFollowsTheChoiceAndTheBuyButtonOnlyWhereItCanBuy) {
    OpenShop();
    EXPECT_TRUE(Shown(shop().highlightTfm.get()));
    EXPECT_EQ(shop().highlightTfm->position(), ButtonOf(W::BombSmall1x)->transform()->position());
    EXPECT_EQ(shop().txtWeaponName->text, Weapon(W::BombSmall1x).name);
    EXPECT_FALSE(Shown(shop().btnBuy.get())) << "the small bomb is not for sale";

    Unlock(W::BombMedium1x);
    ButtonOf(W::BombMedium1x)->UpdateLockState();
    Tap(ButtonName(W::BombMedium1x));
    EXPECT_EQ(WeaponCtrl::currentWeapon, &Weapon(W::BombMedium1x));
    EXPECT_EQ(shop().highlightTfm->position(), ButtonOf(W::BombMedium1x)->transform()->position());
    EXPECT_EQ(shop().txtWeaponPrice->text, std::to_string(Weapon(W::BombMedium1x).price));
    EXPECT_TRUE(Shown(shop().btnBuy.get()));
}

TEST_F(ShopTest, ALockedWeaponIsSelectableOnlyWhileItHoldsCharges) {
    const W type = W::BombLarge1x;
    OpenShop();
    ButtonWeaponCtrl* button = ButtonOf(type);
    EXPECT_TRUE(button->lockOverlay->activeSelf());
    EXPECT_FALSE(button->label->gameObject()->activeSelf());
    EXPECT_EQ(button->txtStarsToUnlock->text, std::to_string(Weapon(type).starsToUnlock));
    Tap(ButtonName(type));
    EXPECT_EQ(WeaponCtrl::currentWeapon, &Weapon(W::BombSmall1x)) << "locked: not selected";

    // Three charges from a reward: usable while locked, and still not for sale.
    button->Add(3);
    button->UpdateLockState();
    EXPECT_FALSE(button->lockOverlay->activeSelf());
    EXPECT_EQ(button->label->text, "3");
    EXPECT_EQ(Saves::ReadWeaponAmount(type), 3);
    Tap(ButtonName(type));
    EXPECT_EQ(WeaponCtrl::currentWeapon, &Weapon(type));
    EXPECT_FALSE(Shown(shop().btnBuy.get()));
    Tap("btnOk");
    EXPECT_EQ(page->btnWeaponPanel->label->text, "3");

    // Spent, the lock is back the next time the shop shows.
    Weapon(type).amount = 0;
    Saves::WriteWeaponAmount(type, 0);
    OpenShop();
    EXPECT_TRUE(button->lockOverlay->activeSelf());
}

TEST_F(ShopTest, TheSmallBombButtonNeverCountsOrLocks) {
    OpenShop();
    ButtonWeaponCtrl* button = ButtonOf(W::BombSmall1x);
    EXPECT_EQ(button->lockOverlay, nullptr);
    EXPECT_EQ(button->label->text, "\xE2\x88\x9E");
    button->Add(5);
    EXPECT_EQ(Weapon(W::BombSmall1x).amount, 0);
    EXPECT_EQ(Saves::ReadWeaponAmount(W::BombSmall1x), 0);
}

TEST_F(ShopTest, BuyingNeedsThePriceInCoins) {
    const W type = W::BombMedium1x;
    const int price = Weapon(type).price;
    ASSERT_GT(price, 0);
    Unlock(type);
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    scene->SetBalance(price - 1);
    OpenShop();
    Tap(ButtonName(type));
    Tap("btnBuy");
    EXPECT_EQ(scene->balance(), price - 1);
    EXPECT_EQ(Weapon(type).amount, 0);
    auto* offer = dynamic_cast<SpaceGame::PanelAddCoins*>(BaseScene::Ins->focusedPanel());
    ASSERT_NE(offer, nullptr) << "a lack of coins opens the offer";
    EXPECT_EQ(offer->txtHeader->text, "No More Coins!");
    Tap("btnCancel");
    Steps(1);  // the blur moves back behind the shop
    EXPECT_EQ(BaseScene::Ins->focusedPanel(), &shop());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused under the shop";

    scene->SetBalance(price);
    Tap("btnBuy");
    EXPECT_EQ(scene->balance(), 0);
    EXPECT_EQ(Saves::ReadBalance(), 0);
    EXPECT_EQ(Weapon(type).amount, 1);
    EXPECT_EQ(Saves::ReadWeaponAmount(type), 1);
    EXPECT_EQ(shop().txtBallance->text, "0");
    EXPECT_EQ(ButtonOf(type)->label->text, "1");
}
}  // namespace
