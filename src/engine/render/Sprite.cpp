/*
 * Makes sprites from a pixel rectangle of a texture, settling the defaults first, and converts
 * that rectangle to texture coordinates.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

SpritePtr Sprite::Create(TexturePtr texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border) {
    auto sprite = std::make_shared<Sprite>();
    if (!texture) texture = Texture::White();
    // Has to follow the white fallback, as it reads the texture's size.
    if (rect.z <= 0.0f || rect.w <= 0.0f) rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    // Keeps size() from dividing by zero or a negative number.
    sprite->pixelsPerUnit_ = std::max(pixelsPerUnit, 1e-3f);
    sprite->border_ = border;
    sprite->name = sprite->texture_->name;
    return sprite;
}

glm::vec4 Sprite::uvRect() const {
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // Rows count from the top in pixels, v from the bottom.
    return {rect_.x / w, 1.0f - (rect_.y + rect_.w) / h, (rect_.x + rect_.z) / w, 1.0f - rect_.y / h};
}

std::vector<glm::vec2> Sprite::uv() const {
    const glm::vec4 r = uvRect();
    return {{r.x, r.y}, {r.z, r.y}, {r.z, r.w}, {r.x, r.w}};
}
