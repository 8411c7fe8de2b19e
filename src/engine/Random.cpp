#include "engine/Random.h"

namespace {
// xoshiro256** seeded through splitmix64: fast, good quality, identical on every platform.
uint64_t state[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

__extension__ typedef unsigned __int128 Wide;

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Seeder {
    Seeder() { Random::InitState(0x5EEDull); }
} seeder;
}  // namespace

void Random::InitState(uint64_t seed) {
    for (uint64_t& s : state) s = SplitMix(seed);
}

uint64_t Random::NextBits() {
    const uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t pick = static_cast<uint64_t>((static_cast<Wide>(NextBits()) * span) >> 64);
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both ends can come up.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}
