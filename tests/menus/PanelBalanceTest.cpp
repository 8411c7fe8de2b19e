// The balance panel: coins shown with their gains, stars credited to the weapon being mined
// and saved at the fixed moments (unlock, pause, quit, leaving the scene).
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "menus/PanelBalance.h"
#include "widgets/GameNotice.h"
#include "support/GameUiFixture.h"

namespace {
using W = Enums::Weapon;

// Feeds star and coin gains to the balance panel under the game page, then compares its labels
// with the weapon records and the saved values. Star gains collect in WeaponData::minedStars
// first, so the tests read Saves separately to tell what is in memory from what is stored. The
// base fixture clears minedStars before the scene is built, which puts the first locked weapon of
// the mining order up for mining.
class BalanceTest : public GameUiFixture {
protected:
    PanelBalance& balance() { return *page->gameObject()->GetComponentInChildren<PanelBalance>(); }
};

TEST_F(BalanceTest, StarsGoToTheMiningWeaponAndAreSavedWhenTheAppPausesOrQuits) {
    WeaponData& first = Weapon(W::BombMedium1x);  // the first of the mining order
    ASSERT_EQ(balance().miningWeapon(), &first);
    EXPECT_EQ(balance().miningWeaponIcon->sprite, first.icon);
    balance().AddMinedStars(10);
    EXPECT_EQ(first.minedStars, 10);
    EXPECT_EQ(balance().txtStars->text, "10 / " + std::to_string(first.starsToUnlock));
    EXPECT_EQ(balance().txtAddedStars->text, "+10");
    EXPECT_EQ(Saves::ReadWeaponMinedStars(first.type), 0) << "ordinary gains wait in memory";

    world().SendApplicationPause(true);
    EXPECT_EQ(Saves::ReadWeaponMinedStars(first.type), 10);
    // The second save has to hold the running total, 10 + 5 = 15, not just the gain since the
    // pause.
    balance().AddMinedStars(5);
    world().SendApplicationQuit();
    EXPECT_EQ(Saves::ReadWeaponMinedStars(first.type), 15);
}

TEST_F(BalanceTest, UnlockingSavesExactlyTheTargetAndMovesOn) {
    WeaponData& first = Weapon(W::BombMedium1x);
    // Starts 5 short, so a gain of 10 overshoots the target by 5.
    first.minedStars = first.starsToUnlock - 5;
    balance().AddMinedStars(10);
    EXPECT_EQ(Saves::ReadWeaponMinedStars(first.type), first.starsToUnlock) << "the surplus is lost";
    EXPECT_FALSE(WeaponCtrl::IsLocked(first));
    WeaponData& next = Weapon(W::BombLarge1x);
    EXPECT_EQ(balance().miningWeapon(), &next);
    // The 5 surplus stars are not carried over to the next weapon, although the gain label still
    // shows the full +10.
    EXPECT_EQ(next.minedStars, 0);
    EXPECT_EQ(balance().txtStars->text, "0 / " + std::to_string(next.starsToUnlock));
    EXPECT_EQ(balance().txtAddedStars->text, "+10");
    EXPECT_EQ(page->notice->current(), first.name + " unlocked!");
}

TEST_F(BalanceTest, CoinGainsFadeAndNoGainShowsNothing) {
    // The balance is set apart from the gain: UpdateCoins takes the gain, while txtCoins shows the
    // scene's balance.
    SceneGameCtrl::Ins()->SetBalance(25);
    balance().UpdateCoins(0);
    EXPECT_EQ(balance().txtCoins->text, "25");
    EXPECT_EQ(balance().txtAddedCoins->color.a, 0.0f);
    balance().UpdateCoins(7);
    EXPECT_EQ(balance().txtAddedCoins->text, "+7");
    EXPECT_EQ(glm::vec3(balance().txtAddedCoins->color), glm::vec3(0, 1, 0));
    EXPECT_GT(balance().txtAddedCoins->color.a, 0.9f);
    Steps(50);  // a second: gone after about 0.77 s
    EXPECT_EQ(balance().txtAddedCoins->color.a, 0.0f);
}
}  // namespace
