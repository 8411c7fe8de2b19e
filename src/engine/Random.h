// The one random source of all game code, seedable so that a run can be repeated.
#pragma once

#include <cstdint>

class Random {
public:
    static void InitState(uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1].
    static float value();
    static uint64_t NextBits();
};
