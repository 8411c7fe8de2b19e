// The one random source of all game code, seedable so that a run can be repeated.
#pragma once

#include <array>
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

    // The whole generator state, to set a sequence aside and come back to it (content tools
    // cut with seeds of their own without disturbing the game's draws).
    using State = std::array<uint64_t, 4>;
    static State state();
    static void SetState(const State& s);
};
