#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace {

struct Walk {
    const Canvas& canvas;
    std::vector<UiDrawBatch>& out;
    UiMesh scratch;
};

// The screen rect a mask covers (the box around its corners).
Rect ScreenRect(const Canvas& canvas, const RectTransform& rect) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    glm::vec2 min(INFINITY), max(-INFINITY);
    for (const glm::vec3& c : corners) {
        const glm::vec2 p(canvas.WorldToScreenPoint(c));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Rect::MinMax(min, max);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 min = glm::max(a.min(), b.min()), max = glm::max(glm::min(a.max(), b.max()), min);
    return Rect::MinMax(min, max);
}

void Emit(Walk& walk, Graphic& g, const std::optional<Rect>& clip) {
    walk.scratch.Clear();
    g.Populate(walk.scratch);
    if (walk.scratch.indices.empty()) return;
    const UiDrawBatch::Texture texture = g.usesFontAtlas() ? UiDrawBatch::Texture::FontAtlas : UiDrawBatch::Texture::White;
    const bool clipped = clip.has_value();
    std::vector<UiDrawBatch>& out = walk.out;
    if (out.empty() || out.back().canvas != &walk.canvas || out.back().texture != texture ||
        out.back().clipped != clipped || (clipped && !(out.back().clip == *clip))) {
        out.push_back({texture, &walk.canvas, clipped, clipped ? *clip : Rect{}, {}});
    }
    UiMesh& mesh = out.back().mesh;
    const glm::mat4& world = g.transform()->localToWorldMatrix();
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (UiVertex v : walk.scratch.vertices) {
        v.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
        mesh.vertices.push_back(v);
    }
    for (uint32_t i : walk.scratch.indices) mesh.indices.push_back(base + i);
}

void Visit(Walk& walk, const Transform& t, std::optional<Rect> clip) {
    const GameObject* o = t.gameObject();
    if (!o->activeInHierarchy()) return;
    const UiParts* parts = UiParts::Of(o);
    if (parts) {
        for (Graphic* g : parts->graphics)
            if (g->isActiveAndEnabled() && g->color.a > 0.0f) Emit(walk, *g, clip);
        if (parts->mask && parts->rect && parts->mask->isActiveAndEnabled()) {
            const Rect mine = ScreenRect(walk.canvas, *parts->rect);
            clip = clip ? Intersect(*clip, mine) : mine;
        }
    }
    for (const Transform* child : t.children()) {
        const UiParts* c = UiParts::Of(child->gameObject());
        if (c && c->canvas && c->canvas != &walk.canvas) continue;  // drawn as a canvas of its own
        Visit(walk, *child, clip);
    }
}

}  // namespace

void BuildUiDrawList(std::vector<UiDrawBatch>& out) {
    for (Canvas* canvas : Canvas::ActiveInDrawOrder()) {
        canvas->UpdateLayout();
        Walk walk{*canvas, out, {}};
        Visit(walk, *canvas->transform(), std::nullopt);
    }
}
