// The weapon shop and its weapon buttons: opening pauses, pages and arrows, the highlight,
// locks and what a locked card tells, and buying with and without enough coins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelAddCoins.h"
#include "menus/PanelWeapon.h"
#include "support/GameUiFixture.h"
#include "widgets/ButtonCtrl.h"

namespace {
using W = Enums::Weapon;

// Opens the weapon shop from the game page and checks what its cards, the current weapon, the coin
// balance and the saves hold after each tap. The tests write minedStars and amount straight into
// the weapon records, so a card already on show has to be refreshed with UpdateLockState, while
// one prepared beforehand is read when the shop opens. Opening the shop sets the time scale to 0,
// yet taps still work because the world keeps being stepped.
class ShopTest : public GameUiFixture {
protected:
    SpaceGame::PanelWeapon& shop() { return *SpaceGame::PanelWeapon::Ins.get(); }
    void OpenShop() {
        Tap("btnWeaponPanel");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(shop().gameObject()->activeSelf());
    }
    // Parents count too: a card on a hidden page is not shown even if its own object is active,
    // and null counts as not shown.
    bool Shown(Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    ButtonWeaponCtrl* ButtonOf(W type) { return ButtonWeaponCtrl::Of(type); }
    std::string ButtonName(W type) { return "btn" + std::string(Enums::Name(type)); }
    // Having exactly the needed stars is enough to unlock. This changes the record alone, not a
    // card that is already drawn.
    void Unlock(W type) { Weapon(type).minedStars = Weapon(type).starsToUnlock; }
};

TEST_F(ShopTest, OpeningPausesAndHidesTheWarningAndDoneResumes) {
    EXPECT_FALSE(shop().gameObject()->activeSelf()) << "hidden after its first frame";
    // Switched on by hand so that there is something for the shop to hide.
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

    // The unlock comes before the tap, because a locked card without charges ignores being chosen.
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
    EXPECT_EQ(button->txtStarsToUnlock->text, std::to_string(Weapon(type).starsToUnlock) + " stars");
    Tap(ButtonName(type));
    EXPECT_EQ(WeaponCtrl::currentWeapon, &Weapon(W::BombSmall1x)) << "locked: not selected";

    // Three charges from a reward: usable while locked, and still not for sale.
    button->Add(3);
    // With 3 charges the overlay goes although minedStars is still 0: charges make the weapon
    // usable without unlocking it.
    button->UpdateLockState();
    EXPECT_FALSE(button->lockOverlay->activeSelf());
    EXPECT_EQ(button->label->text, "3");
    EXPECT_EQ(Saves::ReadWeaponAmount(type), 3);
    Tap(ButtonName(type));
    EXPECT_EQ(WeaponCtrl::currentWeapon, &Weapon(type));
    EXPECT_FALSE(Shown(shop().btnBuy.get()));
    Tap("btnOk");
    // The page's own weapon button shows the charges of the weapon chosen in the shop.
    EXPECT_EQ(page->btnWeaponPanel->label->text, "3");

    // Spent, the lock is back the next time the shop shows.
    Weapon(type).amount = 0;
    // The saved amount is cleared along with the record, so the two agree when the shop shows
    // again.
    Saves::WriteWeaponAmount(type, 0);
    OpenShop();
    EXPECT_TRUE(button->lockOverlay->activeSelf());
}

// The contrast ratio (1 to 21) between a label and what the player sees behind it at its
// centre: the images drawn before it there, blended in draw order over the dark of the panel
// (each image as its tint, the sprites being white), and those drawn after it, which cover
// label and background alike.
double ContrastAt(Text* label, Transform* root) {
    const glm::vec3 centre = label->transform()->position();
    // The background starts as black, and the text as the plain label colour until the walk
    // reaches the label.
    glm::vec3 under(0.0f), text(label->color);
    bool past = false;
    // Moves the base towards the new colour by its alpha: white at alpha 0.25 over black gives
    // 0.25 in each channel.
    auto blend = [](glm::vec3 base, glm::vec4 over) { return glm::mix(base, glm::vec3(over), over.a); };
    // A std::function, since the lambda has to call itself for the children.
    std::function<void(Transform*)> walk = [&](Transform* t) {
        // Leaving here skips the whole subtree, as nothing below an inactive object is drawn.
        if (!t->gameObject()->activeInHierarchy()) return;
        // At the label, the background gathered so far is what its own, perhaps translucent,
        // colour is blended over.
        if (t == label->transform()) {
            text = blend(under, label->color);
            past = true;
        } else if (UiImage* image = t->gameObject()->GetComponent<UiImage>(); image && image->enabled()) {
            // The point is taken into the image's own space, so the rectangle test holds whatever
            // the image's position or scale.
            const glm::vec3 local = t->InverseTransformPoint(centre);
            if (image->rectTransform()->rect().Contains({local.x, local.y})) {
                under = blend(under, image->color);
                // An image drawn after the label tints the text as well as the background, which
                // brings the two closer together.
                if (past) text = blend(text, image->color);
            }
        }
        // Children come after their parent and in sibling order, which is the order of drawing
        // that the blending relies on.
        for (Transform* child : t->children()) walk(child);
    };
    walk(root);
    auto luminance = [](glm::vec3 c) {
        // Undoes the sRGB curve, since luminance has to be summed from linear light.
        auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double a = luminance(text), b = luminance(under);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1. Taking the
    // larger value first makes light on dark and dark on light count alike.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(ShopTest, ALockedCardSaysWhatUnlocksItHowFarTheMiningIsAndStaysReadable) {
    const W mining = W::BombMedium1x, later = W::OrbitCannon;
    // Written before the shop opens, so the card shows the 25 stars without a separate refresh.
    Weapon(mining).minedStars = 25;
    OpenShop();
    ASSERT_EQ(WeaponCtrl::Ins->GetMiningWeapon(), &Weapon(mining));
    struct Case {
        W type;
        std::string progress;
        float share;
    };
    const int needed = Weapon(mining).starsToUnlock;
    for (const Case& c : {Case{mining, "25 / " + std::to_string(needed), 25.0f / static_cast<float>(needed)},
                          Case{later, "0 / " + std::to_string(Weapon(later).starsToUnlock), 0.0f}}) {
        // The page is turned just for a card that is not on the page now showing.
        if (!Shown(ButtonOf(c.type))) {
            Tap("btnNextPage");
            Steps(1);
        }
        ButtonWeaponCtrl* card = ButtonOf(c.type);
        ASSERT_TRUE(Shown(card->lockOverlay));
        EXPECT_EQ(card->txtStarsToUnlock->text, std::to_string(Weapon(c.type).starsToUnlock) + " stars");
        EXPECT_EQ(card->txtUnlockProgress->text, c.progress);
        // The bar's right anchor is the mined share: 25 stars of a target of 100 would put it at
        // 0.25.
        EXPECT_FLOAT_EQ(card->unlockProgressFill->anchorMax().x, c.share);
        Text* name = nullptr;
        // The name label is found by its object's name among the card's texts; the assertion below
        // catches a card that lacks it.
        for (Text* t : card->gameObject()->GetComponentsInChildren<Text>())
            if (t->gameObject()->name() == "caption") name = t;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, Weapon(c.type).name);
        for (Text* label : {name, card->txtStarsToUnlock.get(), card->txtUnlockProgress.get()})
            EXPECT_GE(ContrastAt(label, shop().transform()), 4.5) << Enums::Name(c.type) << " " << label->text;
    }
}

TEST_F(ShopTest, TheSmallBombButtonNeverCountsOrLocks) {
    OpenShop();
    ButtonWeaponCtrl* button = ButtonOf(W::BombSmall1x);
    EXPECT_EQ(button->lockOverlay, nullptr);
    EXPECT_EQ(button->label->text, "\xE2\x88\x9E");
    // Adding charges to this weapon has to leave both the record and the save at 0.
    button->Add(5);
    EXPECT_EQ(Weapon(W::BombSmall1x).amount, 0);
    EXPECT_EQ(Saves::ReadWeaponAmount(W::BombSmall1x), 0);
}

TEST_F(ShopTest, BuyingNeedsThePriceInCoins) {
    const W type = W::BombMedium1x;
    const int price = Weapon(type).price;
    // A price of 0 would make the balance of one coin too few negative and the refusal
    // meaningless.
    ASSERT_GT(price, 0);
    Unlock(type);
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    // One coin short is the closest refusal; further down, a balance of exactly the price is
    // enough and leaves 0.
    scene->SetBalance(price - 1);
    OpenShop();
    Tap(ButtonName(type));
    Tap("btnBuy");
    // A refused purchase takes no coins and adds no charge.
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
