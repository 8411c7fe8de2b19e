#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
// Coverage of a pixel by a shape at signed distance d (pixels, negative inside).
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A square picture whose colour at each pixel centre (x right, y down, in pixels) is `shade`.
TexturePtr Paint(int size, const std::function<glm::vec4(glm::vec2)>& shade) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec4 c = glm::clamp(shade({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
            for (int k = 0; k < 4; ++k)
                pixels[(static_cast<size_t>(y) * size + x) * 4 + k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
        }
    TexturePtr texture = Texture::FromPixels(size, size, pixels.data(), TextureFormat::RGBA32, false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    return texture;
}

// `fill` inside an outline band, over clear, from the shape's signed distance. Straight alpha:
// the band's colour runs out under the edge so that filtering never darkens it.
glm::vec4 Shade(float d, float outline, glm::vec4 fill, glm::vec4 outlineColor) {
    const float inner = outline > 0.0f ? Cover(d + outline) : 1.0f;
    glm::vec4 c = glm::mix(outlineColor, fill, inner);
    c.a *= Cover(d);
    return c;
}
}  // namespace

namespace UiShapes {
SpritePtr RoundedRect(int size, float radius, float outline, glm::vec4 fill, glm::vec4 outlineColor) {
    const float half = static_cast<float>(size) * 0.5f;
    radius = std::clamp(radius, 0.0f, half);
    TexturePtr texture = Paint(size, [&](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - glm::vec2(half)) - glm::vec2(half - radius);
        const float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        return Shade(d, outline, fill, outlineColor);
    });
    const float border = std::min(std::ceil(std::max(radius, outline)) + 1.0f, half - 1.0f);
    return Sprite::Create(texture, glm::vec4(0.0f), glm::vec2(0.5f), 100.0f, glm::vec4(border));
}

SpritePtr Disc(int size, float outline, glm::vec4 fill, glm::vec4 outlineColor) {
    const float half = static_cast<float>(size) * 0.5f;
    TexturePtr texture = Paint(size, [&](glm::vec2 p) { return Shade(glm::length(p - glm::vec2(half)) - (half - 1.0f), outline, fill, outlineColor); });
    return Sprite::Create(texture);
}

SpritePtr Cross(int size, float thickness, glm::vec4 color) {
    const float s = static_cast<float>(size), inset = thickness * 0.5f + 1.0f;
    auto segment = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t));
    };
    TexturePtr texture = Paint(size, [&](glm::vec2 p) {
        const float d = std::min(segment(p, {inset, inset}, {s - inset, s - inset}), segment(p, {s - inset, inset}, {inset, s - inset}));
        return glm::vec4(glm::vec3(color), color.a * Cover(d - thickness * 0.5f));
    });
    return Sprite::Create(texture);
}
}  // namespace UiShapes
