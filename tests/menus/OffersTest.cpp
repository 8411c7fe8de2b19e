// The offers over the weapon shop: coins or try-it charges for a watched ad, and the lucky box
// (its price, its prize table, the prize credited as the opening starts, and the show).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/GameData.h"
#include "frame/SceneGameCtrl.h"
#include "menus/AdsFixture.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelAddCoins.h"
#include "menus/PanelLuckyBox.h"
#include "menus/PanelWeapon.h"

namespace {
using W = Enums::Weapon;
using SpaceGame::PanelAddCoins;
using SpaceGame::PanelLuckyBox;

class OffersTest : public AdsFixture {
protected:
    SceneGameCtrl& scene() { return *SceneGameCtrl::Ins(); }
    SpaceGame::PanelWeapon& shop() { return *SpaceGame::PanelWeapon::Ins.get(); }
    template <typename T>
    T* Focused() {
        // Null both when no panel has the focus and when the focused one is of another type, so
        // check the result before using it.
        return dynamic_cast<T*>(BaseScene::Ins->focusedPanel());
    }
    // Starts from the game page with the shop closed, as its first tap is on the page's own weapon
    // button.
    PanelLuckyBox* OpenLuckyBox() {
        Tap("btnWeaponPanel");
        Tap("btnLuckyBox");
        Steps(1);
        return Focused<PanelLuckyBox>();
    }
};

TEST_F(OffersTest, TheCoinOfferPaysRewardBuyCoinsOnlyForAWatchedAd) {
    ReadyAd();
    scene().SetBalance(40);
    Tap("btnWeaponPanel");
    Tap("btnAddCoins");
    PanelAddCoins* offer = Focused<PanelAddCoins>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->txtHeader->text, "Add More Coins!");
    EXPECT_EQ(offer->txtMessage->text, "Watch a video ad to get 500 coins");
    EXPECT_FALSE(offer->weaponBlock->activeSelf());

    Tap("btnOk");
    EXPECT_EQ(FocusedName(), "PanelWeapon") << "the offer closes at once, under the ad";
    FinishAd(false);
    EXPECT_EQ(scene().balance(), 40) << "closed early";

    // Time for the next ad to load. The shop holds the time scale at 0, so this works because the
    // controller runs on real time.
    Steps(10);
    Tap("btnAddCoins");
    Tap("btnOk");
    FinishAd(true);
    // The live balance, the saved one and the shop's label are checked separately, because each
    // could lag behind the others.
    EXPECT_EQ(scene().balance(), 40 + GameData::Ins().economy.rewardBuyCoins);
    EXPECT_EQ(Saves::ReadBalance(), 40 + GameData::Ins().economy.rewardBuyCoins);
    EXPECT_EQ(shop().txtBallance->text, std::to_string(40 + GameData::Ins().economy.rewardBuyCoins));
    EXPECT_EQ(FocusedName(), "PanelWeapon");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the shop is still paused";
}

TEST_F(OffersTest, BackDoesNotReachUnderTheAdAndTheRewardPausesOnlyAShopStillOpen) {
    ReadyAd();
    // From zero, one reward and then two can be read straight off the balance.
    scene().SetBalance(0);
    Tap("btnWeaponPanel");
    Tap("btnAddCoins");
    Tap("btnOk");
    ASSERT_TRUE(AdService::showing());
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Steps(2);
    EXPECT_EQ(FocusedName(), "PanelWeapon") << "Back while the ad shows is ignored";
    FinishAd(true);
    EXPECT_EQ(scene().balance(), GameData::Ins().economy.rewardBuyCoins);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // A shop that closed while the ad played (or the reward that comes late) leaves the game
    // running rather than frozen with no panel to resume it.
    Steps(10);
    Tap("btnAddCoins");
    Tap("btnOk");
    ASSERT_TRUE(AdService::showing());
    // The shop goes away under the running ad. The coins are still paid, but the reward must not
    // set the time scale back to 0.
    shop().Close();
    FinishAd(true);
    EXPECT_EQ(scene().balance(), 2 * GameData::Ins().economy.rewardBuyCoins);
    EXPECT_EQ(BaseScene::Ins->focusedPanel(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(OffersTest, TryItAddsTheWeaponsChargesThroughItsButtonAndMakesItUsable) {
    ReadyAd();
    const W type = W::BombMedium3x;
    WeaponData& weapon = Weapon(type);
    ASSERT_TRUE(WeaponCtrl::IsLocked(weapon));
    Tap("btnWeaponPanel");
    ButtonWeaponCtrl* button = ButtonWeaponCtrl::Of(type);
    ASSERT_TRUE(button->lockOverlay->activeSelf());
    // The path names the weapon's button and then its child, since btnTryIt alone would not say
    // which weapon is meant.
    const std::string tryIt = "btn" + std::string(Enums::Name(type)) + "/btnTryIt";

    // Where the coin offer puts its texts: the weapon line moves them up by 50 units.
    auto placeOf = [](PanelAddCoins* p) {
        // Returns plain numbers, so the positions outlive the panel they were read from.
        return std::vector<float>{RectTransform::Of(p->txtMessage->gameObject())->anchoredPosition().y,
                                  RectTransform::Of(p->txtWeaponAmount->gameObject())->anchoredPosition().y,
                                  RectTransform::Of(p->weaponIcon->gameObject())->anchoredPosition().y};
    };
    Tap("btnAddCoins");
    ASSERT_NE(Focused<PanelAddCoins>(), nullptr);
    const std::vector<float> plain = placeOf(Focused<PanelAddCoins>());
    Tap("btnCancel");
    Steps(1);

    Tap(tryIt);
    PanelAddCoins* offer = Focused<PanelAddCoins>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->txtHeader->text, "Try It!");
    EXPECT_EQ(offer->txtMessage->text, "Watch a video ad to get");
    EXPECT_TRUE(offer->weaponBlock->activeSelf());
    EXPECT_EQ(offer->txtWeaponAmount->text, std::to_string(weapon.tryItReward) + "x");
    EXPECT_EQ(offer->weaponIcon->sprite, weapon.icon);
    const std::vector<float> shifted = placeOf(offer);
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(shifted[i], plain[i] + 50.0f) << i;
    Tap("btnCancel");
    // Cancel grants nothing, and this zero is also why the amount after the ad must equal the
    // reward exactly.
    EXPECT_EQ(weapon.amount, 0);

    Steps(1);
    Tap(tryIt);
    Tap("btnOk");
    FinishAd(true);
    EXPECT_EQ(weapon.amount, weapon.tryItReward);
    EXPECT_EQ(Saves::ReadWeaponAmount(type), weapon.tryItReward);
    EXPECT_FALSE(button->lockOverlay->activeSelf()) << "a locked weapon with charges is usable";
    // The reward also selects the weapon, as if the player had tapped its button.
    EXPECT_EQ(WeaponCtrl::currentWeapon, &weapon);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(OffersTest, TheLuckyBoxRefusesWithoutItsPriceAndOffersCoins) {
    // One coin short is the nearest refusal, so a comparison that is off by one would show here.
    scene().SetBalance(GameData::Ins().economy.luckyBoxPrice - 1);
    PanelLuckyBox* box = OpenLuckyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->txtHeader->text, "Lucky box!");
    EXPECT_TRUE(box->allBox->gameObject()->activeSelf());
    Tap("btnOk");
    EXPECT_EQ(scene().balance(), GameData::Ins().economy.luckyBoxPrice - 1);
    EXPECT_FALSE(box->isOpeningLaunched);
    // The box model is hidden while the offer has the focus and returns when the focus does.
    EXPECT_FALSE(box->allBox->gameObject()->activeSelf());
    PanelAddCoins* offer = Focused<PanelAddCoins>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->txtHeader->text, "No More Coins!");
    Tap("btnCancel");
    Steps(2);
    EXPECT_EQ(Focused<PanelLuckyBox>(), box);
    EXPECT_TRUE(box->allBox->gameObject()->activeSelf()) << "the box is back with the focus";
}

TEST_F(OffersTest, ThePrizeIsPaidAsTheOpeningStartsAndTheShowEndsWithTheGetItButton) {
    // Exactly the price: paying leaves 0, so whatever the balance holds afterwards is the prize
    // alone.
    scene().SetBalance(GameData::Ins().economy.luckyBoxPrice);
    PanelLuckyBox* box = OpenLuckyBox();
    ASSERT_NE(box, nullptr);
    Steps(20);  // bobbing
    // The draw is made once here to learn the prize, then the same seed is set again so that the
    // click draws the same one. This holds as long as nothing else takes a random number between
    // the second seeding and the draw.
    Random::InitState(11);
    const PanelLuckyBox::Prize expected = PanelLuckyBox::DrawPrize(WeaponCtrl::Ins->allWeapon);
    Random::InitState(11);
    // The tap is split into its two frames so that the charges can be read just before the click
    // and the result checked in the very frame of it.
    QueueTap("btnOk");
    Steps(1);
    Input::QueueTouch(901, PointerAction::Up, {0, 0});
    const int amountBefore = expected.weapon ? expected.weapon->amount : 0;
    Steps(1);  // the click: paid and credited within it
    ASSERT_TRUE(box->isOpeningLaunched);
    // Both kinds of prize are covered, so the test does not depend on which one the seed gives.
    if (expected.weapon) {
        EXPECT_EQ(scene().balance(), 0);
        EXPECT_EQ(expected.weapon->amount, amountBefore + expected.amount);
        EXPECT_EQ(box->txtWeaponAmount[0]->text, std::to_string(expected.amount) + "x");
        EXPECT_EQ(box->weaponIcon[0]->sprite, expected.weapon->icon);
    } else {
        EXPECT_EQ(scene().balance(), expected.amount) << "the price paid first, then the coins";
        EXPECT_EQ(box->txtWeaponAmount[0]->text, std::to_string(expected.amount));
        EXPECT_EQ(box->weaponIcon[0]->sprite, box->imgMoney);
    }
    // With both buttons gone the box can be neither opened twice nor cancelled once it is paid
    // for.
    EXPECT_FALSE(box->btnOk->gameObject()->activeSelf());
    EXPECT_FALSE(box->btnCancel->gameObject()->activeSelf());

    // The show runs on real time over the paused shop.
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The limit of 200 frames turns a show that never ends into a failed check below instead of a
    // hang.
    for (int i = 0; i < 200 && box->allBox->gameObject()->activeSelf(); ++i) Steps(1);
    EXPECT_FALSE(box->allBox->gameObject()->activeSelf());
    EXPECT_EQ(box->allBox->anchoredPosition3D().y, -230.0f) << "dropped";
    for (const Ref<GameObject>& light : box->loadLight) EXPECT_TRUE(light->activeSelf());
    EXPECT_LT(Math::Angle(box->boxTop->transform()->localRotation(), Math::AngleAxis(120.0f, Math::right)), 0.2f);
    EXPECT_TRUE(box->rewardBlock->gameObject()->activeSelf());
    // The prize rises 250 units from where the box dropped: -230 + 250 = 20.
    EXPECT_NEAR(box->rewardBlock->anchoredPosition3D().y, -230.0f + 250.0f, 0.01f);
    EXPECT_FLOAT_EQ(box->lightLocal->intensity, 0.5f);
    EXPECT_TRUE(box->btnGetIt->gameObject()->activeSelf());
    const float turned = box->rewardBlock->transform()->localEulerAngles().y;
    Steps(5);
    EXPECT_NE(box->rewardBlock->transform()->localEulerAngles().y, turned) << "the prize keeps spinning";
    Tap("btnGetIt");
    EXPECT_EQ(FocusedName(), "PanelWeapon");
}

TEST(LuckyBoxPrizes, EveryOutcomeIsEquallyLikelyWithinItsRange) {
    // Two weapons, try-it rewards 1 and 4: the first gets 2 charges only when the draw of
    // 1..4 is 1 and then the upper half of 1..2 comes up (1 in 8); the second always 4..8.
    WeaponData small, big;
    small.tryItReward = 1;
    big.tryItReward = 4;
    const std::vector<WeaponData*> weapons = {&small, &big};
    EXPECT_EQ(PanelLuckyBox::MaxPossibleReward(weapons), 4);
    // An empty list leaves the maximum at INT_MIN, which is no usable upper bound for a draw; the
    // last check shows that DrawPrize copes with such a list.
    EXPECT_EQ(PanelLuckyBox::MaxPossibleReward({}), INT_MIN);
    // The fixed seed makes the counts repeatable; the tolerances below leave room for a change in
    // the order of the draws.
    Random::InitState(5);
    constexpr int draws = 6000;
    std::map<const WeaponData*, int> wins;
    std::set<int> coins, bigCounts;
    int smallDoubled = 0;
    for (int i = 0; i < draws; ++i) {
        const PanelLuckyBox::Prize prize = PanelLuckyBox::DrawPrize(weapons);
        // Coins are counted under the null weapon, which makes three outcomes in all.
        ++wins[prize.weapon];
        if (!prize.weapon) {
            coins.insert(prize.amount);
        } else if (prize.weapon == &big) {
            bigCounts.insert(prize.amount);
        } else {
            ASSERT_TRUE(prize.amount == 1 || prize.amount == 2) << prize.amount;
            smallDoubled += prize.amount == 2;
        }
    }
    // Each outcome is expected 6000 / 3 = 2000 times, give or take 200.
    for (const WeaponData* outcome : std::vector<const WeaponData*>{nullptr, &small, &big})
        EXPECT_NEAR(wins[outcome], draws / 3, draws / 30);
    EXPECT_EQ(coins, (std::set<int>{300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(bigCounts, (std::set<int>{4, 5, 6, 7, 8}));
    // With about 2000 wins for the small weapon, some 250 should be doubled, within about 66.
    EXPECT_NEAR(smallDoubled, wins[&small] / 8, wins[&small] / 30);
    EXPECT_EQ(PanelLuckyBox::DrawPrize({}).weapon, nullptr) << "with no weapons only coins are left";
}

TEST_F(OffersTest, ThePrizeNeverReadsMirroredAsItSpins) {
    PanelLuckyBox* box = OpenLuckyBox();
    ASSERT_NE(box, nullptr);
    // Shown by hand, so the spin can be tested without paying for the box or playing the show.
    box->rewardBlock->gameObject()->SetActive(true);
    Text* amount = box->txtWeaponAmount.front().get();
    const glm::vec3 screenRight = Canvas::Of(amount->transform())->transform()->right();
    // The angles cover the front and the back and keep off 90 and 270 degrees, where the text is
    // edge-on and the product is near zero.
    for (float y : {0.0f, 60.0f, 100.0f, 150.0f, 180.0f, 230.0f, 280.0f, 330.0f}) {
        glm::vec3 angles = box->rewardBlock->transform()->localEulerAngles();
        angles.y = y;
        box->rewardBlock->transform()->SetLocalEulerAngles(angles);
        // The frame lets the panel react to the new angle. Uncorrected, a block turned by 180
        // degrees with no other tilt would have its right side pointing left on screen, a product
        // of -1.
        Steps(1);
        EXPECT_GT(glm::dot(amount->transform()->right(), screenRight), 0.0f) << "turned " << y << " degrees";
    }
}
}  // namespace
