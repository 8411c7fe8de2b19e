/*
 * Keeps one generator of four 64-bit words shared by the whole process, so a sequence depends on
 * the seed and on the order of all draws. Seeding fills the words, NextBits returns a result and
 * steps them, and the integer and float draws each use up one NextBits call.
 */
#include "engine/Random.h"

#include <cstddef>

namespace {
// xoshiro256** seeded through splitmix64: fast, good quality, identical on every platform.
uint64_t bits[4];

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
    for (uint64_t& s : bits) s = SplitMix(seed);
}

Random::State Random::state() { return {bits[0], bits[1], bits[2], bits[3]}; }

void Random::SetState(const State& s) {
    for (std::size_t i = 0; i < 4; ++i) bits[i] = s[i];
}

uint64_t Random::NextBits() {
    const uint64_t result = Rotl(bits[1] * 5, 7) * 9;
    const uint64_t t = bits[1] << 17;
    bits[2] ^= bits[0];
    bits[3] ^= bits[1];
    bits[1] ^= bits[2];
    bits[0] ^= bits[3];
    bits[2] ^= t;
    bits[3] = Rotl(bits[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not move on.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since a span such as INT_MIN to INT_MAX overflows an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The top half of the 128-bit product scales the draw into 0..span-1: with span 6, a draw of
    // 2^63 gives 3.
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
