/*
 * Collects quads in CPU arrays and passes them to the Renderer as one indexed draw. Whatever would
 * change the draw state flushes first, so waiting quads are drawn with the material, texture and
 * clip they were added under.
 */
#include "engine/render/QuadBatch.h"

#include "engine/render/Renderer.h"

void QuadBatch::Add(const Material& material, Texture* texture, const glm::vec3 corners[4], glm::vec4 uvRect, glm::vec4 color) {
    // Materials are compared by address and the pointer is kept, so a material must outlive its
    // waiting quads.
    if (&material != material_ || texture != texture_) {
        Flush();
        material_ = &material;
        texture_ = texture;
    }
    const glm::vec2 uv[4] = {{uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
    // Indices count from the quad's first vertex: the second quad has base 4 and adds 4, 6, 5, 4,
    // 7, 6.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        GpuVertex v{};
        v.position = corners[i];
        v.normal = {0, 0, -1};
        v.uv = uv[i];
        for (int k = 0; k < 4; ++k) v.color[k] = ColorByte(color[k]);
        vertices_.push_back(v);
    }
    // Clockwise on screen, the front-face winding.
    indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void QuadBatch::AddRect(const Material& material, Texture* texture, glm::vec4 rect, glm::vec4 uvRect, glm::vec4 color, float z) {
    const glm::vec3 corners[4] = {{rect.x, rect.y, z},
                                  {rect.x + rect.z, rect.y, z},
                                  {rect.x + rect.z, rect.y + rect.w, z},
                                  {rect.x, rect.y + rect.w, z}};
    Add(material, texture, corners, uvRect, color);
}

void QuadBatch::SetClip(std::optional<glm::ivec4> clip) {
    if (clip == clip_) return;
    Flush();
    clip_ = clip;
}

void QuadBatch::Flush() {
    if (!indices_.empty() && material_) {
        if (clip_) Renderer::SetClip(*clip_);
        Renderer::DrawGeometry(*material_, vertices_.data(), vertices_.size(), indices_.data(), indices_.size(), texture_);
        if (clip_) Renderer::ClearClip();
        ++drawCalls_;
    }
    // Material and texture stay set, so the next matching Add simply starts a new batch.
    vertices_.clear();
    indices_.clear();
}
