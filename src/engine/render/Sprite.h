// Sprite: a rectangle of a texture with a pivot and a size in world units (pixels divided by
// pixelsPerUnit), drawn by SpriteRenderer in the world and by UI images on the canvas. The
// rectangle is in texture pixels from the top-left corner; the pivot is a fraction of the
// rectangle from its bottom-left corner ((0.5, 0.5) is the centre). border (left, bottom,
// right, top, in pixels) marks the edges that nine-slice drawing keeps unstretched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

class Sprite {
public:
    // rect: x, y, width, height in pixels; the whole texture when its width is 0.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, glm::vec4 rect = glm::vec4(0.0f),
                                          glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 100.0f,
                                          glm::vec4 border = glm::vec4(0.0f));

    std::string name;
    const TexturePtr& texture() const { return texture_; }
    glm::vec4 rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec4 border() const { return border_; }
    // Size in world units.
    glm::vec2 size() const { return glm::vec2(rect_.z, rect_.w) / pixelsPerUnit_; }
    // Texture coordinates of the rectangle: u0, v0 (bottom-left), u1, v1 (top-right).
    glm::vec4 uvRect() const;
    // The texture coordinates of its four corners: bottom-left, bottom-right, top-right, top-left.
    std::vector<glm::vec2> uv() const;

private:
    TexturePtr texture_;
    glm::vec4 rect_{0.0f};
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec4 border_{0.0f};
};

using SpritePtr = std::shared_ptr<Sprite>;
