/*
 * Computes sound one sample at a time at kRate. The noise, filter and oscillator objects carry
 * state from call to call, so each signal needs its own object, called once per sample in order.
 * The envelope functions keep no state and take the time in seconds.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace Synth {

float Noise::White() {
    // xorshift32: fast, and enough for audio.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit range onto −1..1: a state of 2^31 gives 0.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::Brown() {
    // Leaky integration of white noise; the leak keeps it from wandering off.
    brown_ = brown_ * 0.995f + White() * 0.1f;
    // A long run of equal signs could take brown_ towards 0.1 / 0.005 = 20, hence the clamp.
    return std::clamp(brown_ * 3.0f, -1.0f, 1.0f);
}

float LowPass::operator()(float x, float cutoff) {
    const float a = 1.0f - std::exp(-kTwoPi * std::max(cutoff, 1.0f) / kRate);
    y_ += a * (x - y_);
    return y_;
}

float BandPass::operator()(float x, float centre, float q) {
    // A resonator with poles at the centre frequency, zeros at 0 and Nyquist.
    const float w = kTwoPi * std::clamp(centre, 10.0f, kRate * 0.45f) / kRate;
    // The clamped centre (10 to 19845 Hz) keeps w below pi, so alpha stays positive and the filter
    // stable.
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
    const float norm = 1.0f / (1.0f + alpha);
    const float y = (alpha * x - alpha * x2_ + 2.0f * std::cos(w) * y1_ - (1.0f - alpha) * y2_) * norm;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float Phase::Step(float hz) {
    phase_ += static_cast<double>(hz) / kRate;
    phase_ -= std::floor(phase_);
    return static_cast<float>(phase_);
}

float Phase::Sine(float hz) { return std::sin(kTwoPi * Step(hz)); }

float AttackDecay(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // With a zero attack this branch is never taken, so nothing divides by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Fade(float t, float length, float in, float out) {
    float g = 1.0f;
    if (in > 0.0f && t < in) g = t / in;
    if (out > 0.0f && t > length - out) g = std::min(g, std::max(0.0f, (length - t) / out));
    return g;
}

float Glide(float t, float from, float to, float seconds) {
    if (t >= seconds) return to;
    // Equal times give equal ratios: 100 to 400 is at 200 halfway. Both ends must be non-zero and
    // of the same sign.
    return from * std::pow(to / from, t / seconds);
}

float Saturate(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::abs(s));
    // Silence stays as it is; scaling it would divide by zero.
    if (largest <= 0.0f) return;
    const float k = peak / largest;
    for (float& s : samples) s *= k;
}

}  // namespace Synth
