#include "engine/render/UiPass.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModel.h"

namespace {
// Frame copies for blurs are this many times smaller than the frame on each side: cheaper to
// blur, and the blur spreads further for the same taps.
constexpr int kGrabDownsample = 4;

struct State {
    bool installed = false;
    MaterialPtr material;
    UiDrawList list;
    std::vector<GpuVertex> vertices;  // the list's, as the GPU takes them
};

State& S() {
    static State state;
    return state;
}

void DrawQuads(const UiDrawBatch& batch) {
    State& s = S();
    const Material& material = batch.material ? *batch.material : *s.material;
    // The canvas is painted in order: a material that tests depth (a screen capture on
    // "Unlit/Texture") must not be hidden by the city or by a UI model drawn before it.
    if (material.shader()->zTest()) Renderer::ClearDepth();
    Texture* texture = batch.texture;
    RenderTexturePtr grab;
    if (material.shader()->grabsScreen()) {
        grab = Renderer::GrabFrame(kGrabDownsample);
        texture = grab.get();
    }
    Renderer::DrawGeometry(material, s.vertices.data() + batch.firstVertex, batch.vertexCount,
                           s.list.indices.data() + batch.firstIndex, batch.indexCount, texture);
}

void DrawCanvases() {
    State& s = S();
    s.list.Build();
    if (s.list.batches.empty()) return;
    if (!s.material) s.material = Material::Create("UI/Default");
    s.vertices.resize(s.list.vertices.size());
    for (size_t i = 0; i < s.list.vertices.size(); ++i) {
        const UiVertex& in = s.list.vertices[i];
        GpuVertex& out = s.vertices[i];
        out.position = in.position;
        out.normal = {0, 0, -1};
        out.uv = in.uv;
        for (int k = 0; k < 4; ++k) out.color[k] = ColorByte(in.color[k]);
    }
    const Canvas* viewOf = nullptr;
    for (const UiDrawBatch& batch : s.list.batches) {
        if (batch.canvas != viewOf) {
            viewOf = batch.canvas;
            if (const Camera* camera = viewOf->uiCamera.get()) {
                Renderer::SetView(*camera);
            } else {
                Renderer::SetPixelView();
            }
        }
        if (batch.clipped)
            Renderer::SetClip(glm::ivec4(static_cast<int>(batch.clip.x), static_cast<int>(batch.clip.y),
                                         static_cast<int>(batch.clip.width + 0.5f), static_cast<int>(batch.clip.height + 0.5f)));
        if (batch.kind == UiDrawBatch::Kind::Model) {
            // Depth from here on is the model's own: the city behind the canvas never hides it.
            Renderer::ClearDepth();
            Renderer::DrawRenderers(batch.model->renderers(), batch.model->lights());
        } else {
            DrawQuads(batch);
        }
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
