/*
 * Draws a sprite by stretching the shared unit quad to its size and passing its part of the
 * texture as a scale and offset.
 */
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"

namespace {
const MaterialPtr& DefaultMaterial() {
    static const MaterialPtr material = Material::Create("Sprites/Default");
    return material;
}
}  // namespace

glm::mat4 SpriteRenderer::SpriteMatrix() const {
    const glm::vec2 size = sprite->size();
    // The pivot lands on the object's origin: pivot (0, 0) with size 2 by 1 puts the centre at (1,
    // 0.5).
    const glm::vec2 center = (glm::vec2(0.5f) - sprite->pivot()) * size;
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(center, 0.0f)), glm::vec3(size, 1.0f));
}

// Sprites do not change once made, so a new sprite is the only new content.
uint64_t SpriteRenderer::ContentVersion() { return reinterpret_cast<uintptr_t>(sprite.get()); }

Bounds SpriteRenderer::LocalBounds() {
    if (!sprite) return {};
    const Bounds unit{glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, 0.001f)};
    return unit.Transformed(SpriteMatrix());
}

void SpriteRenderer::Collect(DrawList& list) {
    // Sprites are left out of shadow passes.
    if (!sprite || list.view().shadowPass) return;
    const Material& material = sharedMaterial ? *sharedMaterial : *DefaultMaterial();
    glm::vec4 uv = sprite->uvRect();
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    // After a flip the scale is negative: u from 0.75 to 0.25 gives scale -0.5, offset 0.75.
    const glm::vec4 st(uv.z - uv.x, uv.w - uv.y, uv.x, uv.y);
    list.AddMesh(this, Primitives::Quad(), 0, material, worldMatrix() * SpriteMatrix(), color, sprite->texture().get(), &st);
}
