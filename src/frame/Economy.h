// Economy: what destruction pays and what the shop's extras cost and give, in coins and stars,
// read from data/economy.json (its keys are named beside each field). The defaults below are
// the shipped values.
#pragma once

#include <cstdint>

struct Economy {
    // Whole numbers from `min` to `max`, both included ({"min": 1, "max": 20} in the file).
    struct Range {
        int32_t min = 0;
        int32_t max = 0;
    };

    // A destroyed building ("building").
    int32_t buildingCoinsOneIn = 5;  // coinsOneIn: pays coins once in this many buildings on average, 2 or more
    Range buildingCoins{1, 20};      // coins: the coins such a building pays
    Range buildingStars{1, 10};      // stars: the stars every destroyed building pays

    // The lucky box ("luckyBox").
    int32_t luckyBoxPrice = 300;     // price: coins to open one
    Range luckyBoxCoins{300, 1000};  // coins.min, coins.max: a prize of coins, whole steps only
    int32_t luckyBoxCoinStep = 100;  // coins.step: the coin prize is drawn in these steps

    // The add-coins offer ("offers").
    int32_t rewardBuyCoins = 500;  // rewardBuyCoins: coins for one watched rewarded ad
};
