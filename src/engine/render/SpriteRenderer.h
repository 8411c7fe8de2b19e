// SpriteRenderer: draws a sprite as a flat picture in the object's XY plane, facing -Z (a
// camera with the default rotation sees it from the front), tinted by `color`. Sprites with
// the same texture and material share instanced draws.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

class SpriteRenderer final : public Renderable {
public:
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    // null: the shared "Sprites/Default" material.
    MaterialPtr sharedMaterial;

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr s) : sprite(std::move(s)) {}

    void Collect(DrawList& list) override;

protected:
    Bounds LocalBounds() override;
    uint64_t ContentVersion() override;

private:
    glm::mat4 SpriteMatrix() const;  // quad space to the object's space
};
