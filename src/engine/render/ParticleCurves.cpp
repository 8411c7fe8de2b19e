/*
 * Turns a time `t` and a random number into the values and colours that particles use. Keyed data
 * goes through one shared interpolation, while the min/max types choose by mode and blend their
 * two ends by the random number. Keys must be sorted by time, because the search stops at the
 * first key that is not before `t`.
 */
#include "engine/render/ParticleCurves.h"

#include <algorithm>

namespace {
// Linear interpolation through sorted keys of a member `time` and a value read by `get`.
template <typename Key, typename Value, typename Get>
Value Interpolate(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Keys that share a time make a step: the earlier one is read at that time, the later one
        // just after it.
        if (t > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        // With keys (0, 0) and (2, 10), t = 0.5 gives f = 0.25 and a value of 2.5.
        const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
    return get(keys.back());
}
}  // namespace

float AnimationCurve::Evaluate(float t) const {
    return Interpolate(keys, t, 0.0f, [](const Keyframe& k) { return k.value; });
}

MinMaxCurve MinMaxCurve::Between(float min, float max) {
    // The constructor stores max in constantMax, the end that constant() reads.
    MinMaxCurve c(max);
    c.mode = CurveMode::TwoConstants;
    c.constantMin = min;
    return c;
}

MinMaxCurve MinMaxCurve::FromCurve(AnimationCurve curve, float multiplier) {
    MinMaxCurve c;
    c.mode = CurveMode::Curve;
    c.curveMax = std::move(curve);
    c.curveMultiplier = multiplier;
    return c;
}

void MinMaxCurve::SetConstant(float value) {
    if (mode == CurveMode::Curve || mode == CurveMode::TwoCurves) {
        curveMultiplier = value;
    } else {
        constantMax = value;
    }
}

float MinMaxCurve::Evaluate(float t, float random) const {
    switch (mode) {
        case CurveMode::Constant: return constantMax;
        // Between 2 and 6, a random of 0.25 gives 3; the default random of 1 gives the upper end.
        case CurveMode::TwoConstants: return constantMin + (constantMax - constantMin) * random;
        case CurveMode::Curve: return curveMax.Evaluate(t) * curveMultiplier;
        case CurveMode::TwoCurves: {
            const float lo = curveMin.Evaluate(t), hi = curveMax.Evaluate(t);
            return (lo + (hi - lo) * random) * curveMultiplier;
        }
    }
    return constantMax;
}

glm::vec4 Gradient::Evaluate(float t) const {
    const glm::vec3 rgb = Interpolate(colorKeys, t, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float a = Interpolate(alphaKeys, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

glm::vec4 MinMaxGradient::Evaluate(float t, float random) const {
    switch (mode) {
        case GradientMode::Color: return color;
        case GradientMode::Gradient: return gradient.Evaluate(t);
        case GradientMode::TwoColors: return glm::mix(colorMin, color, random);
        case GradientMode::TwoGradients: return glm::mix(gradientMin.Evaluate(t), gradient.Evaluate(t), random);
    }
    return color;
}
