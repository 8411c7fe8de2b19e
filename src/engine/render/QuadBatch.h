// QuadBatch: quads for the UI canvas (images, nine-slice pieces, glyphs), drawn through the
// current Renderer view in as few draws as their materials, textures and clip rectangles
// allow. Quads are drawn in the order added; a change of material, texture or clip ends a
// draw. Call Flush before drawing anything else (a mesh, another batch) and at the end.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"

class QuadBatch {
public:
    // Corners in the current view's space: bottom-left, bottom-right, top-right, top-left.
    // uvRect: u0, v0 (bottom-left), u1, v1 (top-right). texture null: the material's own.
    void Add(const Material& material, Texture* texture, const glm::vec3 corners[4], glm::vec4 uvRect, glm::vec4 color);
    // An axis-aligned rectangle x, y, width, height at depth z.
    void AddRect(const Material& material, Texture* texture, glm::vec4 rect, glm::vec4 uvRect, glm::vec4 color, float z = 0.0f);
    // Scissor in frame pixels (x, y from the bottom-left, width, height) for the quads that
    // follow; nullopt: none.
    void SetClip(std::optional<glm::ivec4> clip);
    void Flush();
    // Draws made by this batch since it was created.
    int drawCalls() const { return drawCalls_; }

private:
    const Material* material_ = nullptr;
    Texture* texture_ = nullptr;
    std::optional<glm::ivec4> clip_;
    std::vector<GpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    int drawCalls_ = 0;
};
