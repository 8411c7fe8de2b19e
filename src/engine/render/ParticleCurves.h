// Values that particle systems evaluate over time: curves of keyframes, numbers that are a
// constant, a curve or a random pick between two, and colour gradients. `t` runs 0..1 over a
// particle's life (or over the system's duration); `random` 0..1 is fixed per particle.
#pragma once

#include <vector>

#include <glm/glm.hpp>

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// Piecewise linear through its keys; before the first and after the last key it holds.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return AnimationCurve({{t0, v0}, {t1, v1}}); }
    float Evaluate(float t) const;
};

enum class CurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
    CurveMode mode = CurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;  // the constant in Constant mode
    AnimationCurve curveMin;
    AnimationCurve curveMax;   // the curve in Curve mode
    float curveMultiplier = 1.0f;

    MinMaxCurve(float constant = 0.0f) : constantMax(constant) {}
    static MinMaxCurve Between(float min, float max);
    static MinMaxCurve FromCurve(AnimationCurve curve, float multiplier = 1.0f);

    // The constant (the upper one of two); in the curve modes the curve multiplier.
    float constant() const { return mode == CurveMode::Curve || mode == CurveMode::TwoCurves ? curveMultiplier : constantMax; }
    // Changes the constant and keeps the mode (see constant()).
    void SetConstant(float value);
    float Evaluate(float t, float random = 1.0f) const;
};

struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Colour and alpha keys blended linearly; no keys reads as opaque white.
class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
        : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
    }
    glm::vec4 Evaluate(float t) const;
};

enum class GradientMode { Color, Gradient, TwoColors, TwoGradients };

// A colour that is constant, follows a gradient, or is a random pick between two of either.
// `color` and `gradient` are the ones used by the single modes (and the upper ones of two).
struct MinMaxGradient {
    GradientMode mode = GradientMode::Color;
    glm::vec4 color{1.0f};
    glm::vec4 colorMin{1.0f};
    Gradient gradient;
    Gradient gradientMin;

    MinMaxGradient() = default;
    MinMaxGradient(glm::vec4 c) : color(c) {}
    MinMaxGradient(Gradient g) : mode(GradientMode::Gradient), gradient(std::move(g)) {}
    glm::vec4 Evaluate(float t, float random = 1.0f) const;
};
