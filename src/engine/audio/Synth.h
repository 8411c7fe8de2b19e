// Synth: small building blocks for making sounds in code (noise, filters, envelopes,
// oscillators). Everything is deterministic: the same calls give the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Synth {

constexpr float kRate = 44100.0f;  // samples per second
constexpr float kTwoPi = 6.28318530718f;

// Samples for `seconds` of sound.
inline size_t Samples(float seconds) { return static_cast<size_t>(seconds * kRate + 0.5f); }

// White noise in −1..1 from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    float White();
    // Noise weighted towards the low end (−6 dB per octave), still in about −1..1.
    float Brown();

private:
    uint32_t state_;
    float brown_ = 0.0f;
};

// One-pole low-pass: `cutoff` in Hz, may change every sample.
class LowPass {
public:
    float operator()(float x, float cutoff);

private:
    float y_ = 0.0f;
};

// One-pole high-pass: what the low-pass at `cutoff` takes away (also a DC blocker at ~20 Hz).
class HighPass {
public:
    float operator()(float x, float cutoff) { return x - low_(x, cutoff); }

private:
    LowPass low_;
};

// Band-pass around `centre` Hz with quality `q` (a two-pole resonator), unity gain at centre.
class BandPass {
public:
    float operator()(float x, float centre, float q);

private:
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// An oscillator whose frequency may change every sample: it keeps its phase continuous.
class Phase {
public:
    // Advances by one sample at `hz` and returns the phase in [0, 1).
    float Step(float hz);
    float Sine(float hz);

private:
    double phase_ = 0.0;
};

// 0 → 1 over `attack` seconds, then e^(−t/decay).
float AttackDecay(float t, float attack, float decay);
// 1 inside the sound, ramping from 0 over `in` seconds at the start and to 0 over `out` at the end.
float Fade(float t, float length, float in, float out);
// Exponential glide from `from` to `to` over `seconds` (a pitch or cutoff sweep), then `to`.
float Glide(float t, float from, float to, float seconds);
// Soft saturation: close to x for small x, never beyond ±1.
float Saturate(float x, float drive);

// Scales so that the largest magnitude is `peak`.
void Normalize(std::vector<float>& samples, float peak);

}  // namespace Synth
