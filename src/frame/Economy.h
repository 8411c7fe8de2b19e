// Economy: what destruction pays and what the shop's extras cost and give, in coins and stars
// (data/economy.json). The defaults below are the shipped values.
#pragma once

#include <cstdint>

struct Economy {
    // Whole numbers from `min` to `max`, both included.
    struct Range {
        int32_t min = 0;
        int32_t max = 0;
    };

    // A destroyed building.
    int32_t buildingCoinsOneIn = 5;  // pays coins once in this many buildings, on average (2 or more)
    Range buildingCoins{1, 20};      // the coins such a building pays
    Range buildingStars{1, 10};      // the stars every destroyed building pays

    // The lucky box.
    int32_t luckyBoxPrice = 300;       // coins to open one
    Range luckyBoxCoins{300, 1000};    // a prize of coins, drawn in steps of luckyBoxCoinStep
    int32_t luckyBoxCoinStep = 100;

    // The add-coins offer.
    int32_t rewardBuyCoins = 500;  // coins for one watched rewarded ad
};
