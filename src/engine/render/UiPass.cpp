#include "engine/render/UiPass.h"

#include <cstring>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace {
struct State {
    bool installed = false;
    MaterialPtr material;
    TexturePtr atlas;
    uint64_t atlasVersion = 0;
    std::vector<UiDrawBatch> batches;
    std::vector<GpuVertex> vertices;
};

State& S() {
    static State state;
    return state;
}

// The glyph atlas keeps row 0 at v = 0; textures take their rows from the top.
Texture* Atlas() {
    State& s = S();
    const FontAtlas& atlas = FontAtlas::Get();
    if (!s.atlas) {
        s.atlas = std::make_shared<Texture>(atlas.size(), atlas.size(), TextureFormat::Alpha8, false);
        s.atlas->name = "glyph atlas";
        s.atlas->SetWrapMode(TextureWrapMode::Clamp);
    }
    if (s.atlasVersion != atlas.version()) {
        const int size = atlas.size();
        std::vector<uint8_t> rows(atlas.pixels().size());
        for (int y = 0; y < size; ++y)
            std::memcpy(&rows[static_cast<size_t>(size - 1 - y) * size], &atlas.pixels()[static_cast<size_t>(y) * size], static_cast<size_t>(size));
        s.atlas->SetPixels(rows.data());
        s.atlasVersion = atlas.version();
    }
    return s.atlas.get();
}

void DrawCanvases() {
    State& s = S();
    s.batches.clear();
    BuildUiDrawList(s.batches);
    if (s.batches.empty()) return;
    if (!s.material) s.material = Material::Create("UI/Default");
    for (const UiDrawBatch& batch : s.batches) {
        s.vertices.resize(batch.mesh.vertices.size());
        for (size_t i = 0; i < batch.mesh.vertices.size(); ++i) {
            const UiVertex& in = batch.mesh.vertices[i];
            GpuVertex& out = s.vertices[i];
            out.position = in.position;
            out.normal = {0, 0, -1};
            out.uv = in.uv;
            for (int k = 0; k < 4; ++k) out.color[k] = ColorByte(in.color[k]);
        }
        Texture* texture = batch.texture == UiDrawBatch::Texture::FontAtlas ? Atlas() : Texture::White().get();
        if (batch.clipped)
            Renderer::SetClip(glm::ivec4(static_cast<int>(batch.clip.x), static_cast<int>(batch.clip.y),
                                         static_cast<int>(batch.clip.width + 0.5f), static_cast<int>(batch.clip.height + 0.5f)));
        Renderer::DrawGeometry(*s.material, s.vertices.data(), s.vertices.size(), batch.mesh.indices.data(),
                               batch.mesh.indices.size(), texture);
        if (batch.clipped) Renderer::ClearClip();
    }
}
}  // namespace

namespace UiPass {
void Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    Renderer::AddOverlayPass(DrawCanvases);
}
}  // namespace UiPass
