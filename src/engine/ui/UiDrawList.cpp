#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiParts.h"

namespace {

// World positions to screen pixels the way the canvas is drawn.
struct ScreenMap {
    const Camera* camera = nullptr;
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewport{0.0f};

    explicit ScreenMap(const Canvas& canvas) : camera(canvas.uiCamera.get()) {
        if (!camera) return;
        viewProjection = camera->viewProjectionMatrix();
        viewport = camera->pixelRect();
    }
    // False for a point behind the camera.
    bool operator()(glm::vec3 world, glm::vec2& screen) const {
        if (!camera) {
            screen = glm::vec2(world);
            return true;
        }
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        if (clip.w <= 1e-6f) return false;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        screen = glm::vec2(viewport) + (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
        return true;
    }
};

constexpr glm::vec4 kEverywhere(-INFINITY, -INFINITY, INFINITY, INFINITY);

// One graphic or UI model, in tree order, before batching.
struct Element {
    UiDrawBatch::Kind kind = UiDrawBatch::Kind::Quads;
    const Material* material = nullptr;
    Texture* texture = nullptr;
    std::optional<Rect> clip;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // in Walk::mesh
    glm::vec4 bounds = kEverywhere;  // screen pixels: min x, min y, max x, max y
    UiModel* model = nullptr;
    bool barrier = false;  // everything before it is drawn before it, everything after after
    int key = 0;           // equal keys can share a batch
    int depth = 0;         // batching layer: a layer is drawn after every layer below it
};

struct Walk {
    const Canvas& canvas;
    ScreenMap toScreen;
    UiMesh mesh;  // every element's triangles, world space
    std::vector<Element> elements;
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

bool Overlap(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

glm::vec4 ClipBounds(glm::vec4 bounds, const std::optional<Rect>& clip) {
    if (!clip) return bounds;
    return {std::max(bounds.x, clip->xMin()), std::max(bounds.y, clip->yMin()), std::min(bounds.z, clip->xMax()),
            std::min(bounds.w, clip->yMax())};
}

void AddGraphic(Walk& walk, Graphic& g, const std::optional<Rect>& clip) {
    UiMesh& mesh = walk.mesh;
    Element e;
    e.firstVertex = static_cast<uint32_t>(mesh.vertices.size());
    e.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    g.Populate(mesh);
    e.vertexCount = static_cast<uint32_t>(mesh.vertices.size()) - e.firstVertex;
    e.indexCount = static_cast<uint32_t>(mesh.indices.size()) - e.firstIndex;
    if (e.indexCount == 0) {
        mesh.vertices.resize(e.firstVertex);
        return;
    }
    e.material = g.material.get();
    e.texture = g.mainTexture();
    e.clip = clip;
    e.barrier = e.material && e.material->shader()->grabsScreen();
    const glm::mat4& world = g.transform()->localToWorldMatrix();
    glm::vec4 bounds(INFINITY, INFINITY, -INFINITY, -INFINITY);
    bool onScreen = true;
    for (uint32_t i = e.firstVertex; i < e.firstVertex + e.vertexCount; ++i) {
        UiVertex& v = mesh.vertices[i];
        v.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
        glm::vec2 p(0.0f);
        if (!walk.toScreen(v.position, p)) {
            onScreen = false;
            continue;
        }
        bounds = {std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.z, p.x), std::max(bounds.w, p.y)};
    }
    e.bounds = ClipBounds(onScreen ? bounds : kEverywhere, clip);
    walk.elements.push_back(e);
}

void AddModel(Walk& walk, UiModel& model, const std::optional<Rect>& clip) {
    if (model.renderers().empty()) return;
    Element e;
    e.kind = UiDrawBatch::Kind::Model;
    e.model = &model;
    e.clip = clip;
    e.barrier = true;
    walk.elements.push_back(e);
}

void Visit(Walk& walk, const Transform& t, std::optional<Rect> clip) {
    const GameObject* o = t.gameObject();
    if (!o->activeInHierarchy()) return;
    const UiParts* parts = UiParts::Of(o);
    if (parts) {
        for (Graphic* g : parts->graphics)
            if (g->isActiveAndEnabled() && g->color.a > 0.0f) AddGraphic(walk, *g, clip);
        if (parts->model && parts->model->isActiveAndEnabled()) AddModel(walk, *parts->model, clip);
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

// Numbers the distinct material, texture and clip combinations.
void AssignKeys(std::vector<Element>& elements) {
    std::vector<const Element*> seen;
    for (Element& e : elements) {
        auto same = [&](const Element* k) {
            return k->kind == e.kind && k->material == e.material && k->texture == e.texture && k->clip == e.clip;
        };
        auto it = std::find_if(seen.begin(), seen.end(), same);
        if (e.kind == UiDrawBatch::Kind::Model || it == seen.end()) {
            e.key = static_cast<int>(seen.size());
            seen.push_back(&e);
        } else {
            e.key = (*it)->key;
        }
    }
}

// Each element goes one layer above every earlier element it overlaps that it cannot share a
// draw with (and into the same layer as one it can), and above every barrier before it. Two
// elements of one layer then either share a key or do not overlap, so drawing layer by layer,
// key by key, keeps every overlap in tree order.
void AssignDepths(std::vector<Element>& elements) {
    size_t afterBarrier = 0;
    int floor = 0, top = -1;
    for (size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (e.barrier) {
            e.depth = top + 1;
            top = e.depth;
            floor = e.depth + 1;
            afterBarrier = i + 1;
            continue;
        }
        int depth = floor;
        for (size_t j = afterBarrier; j < i; ++j) {
            const Element& below = elements[j];
            if (Overlap(below.bounds, e.bounds)) depth = std::max(depth, below.depth + (below.key == e.key ? 0 : 1));
        }
        e.depth = depth;
        top = std::max(top, depth);
    }
}

void Emit(const Walk& walk, std::vector<UiDrawBatch>& out) {
    std::vector<Element> elements = walk.elements;
    AssignKeys(elements);
    AssignDepths(elements);
    std::vector<size_t> order(elements.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (elements[a].depth != elements[b].depth) return elements[a].depth < elements[b].depth;
        return elements[a].key < elements[b].key;
    });
    int lastKey = -1;
    for (size_t index : order) {
        const Element& e = elements[index];
        if (e.kind == UiDrawBatch::Kind::Model || e.key != lastKey) {
            UiDrawBatch batch;
            batch.kind = e.kind;
            batch.canvas = &walk.canvas;
            batch.material = e.material;
            batch.texture = e.texture;
            batch.clipped = e.clip.has_value();
            batch.clip = e.clip.value_or(Rect{});
            batch.model = e.model;
            out.push_back(std::move(batch));
            lastKey = e.key;
        }
        if (e.kind != UiDrawBatch::Kind::Quads) continue;
        UiMesh& mesh = out.back().mesh;
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), walk.mesh.vertices.begin() + e.firstVertex,
                             walk.mesh.vertices.begin() + e.firstVertex + e.vertexCount);
        for (uint32_t i = e.firstIndex; i < e.firstIndex + e.indexCount; ++i)
            mesh.indices.push_back(base + walk.mesh.indices[i] - e.firstVertex);
        // A grabbing material reads the frame as drawn up to it: it never takes later quads.
        if (e.barrier) lastKey = -1;
    }
}

}  // namespace

void BuildUiDrawList(std::vector<UiDrawBatch>& out) {
    for (Canvas* canvas : Canvas::ActiveInDrawOrder()) {
        canvas->UpdateLayout();
        Walk walk{*canvas, ScreenMap(*canvas), {}, {}};
        Visit(walk, *canvas->transform(), std::nullopt);
        Emit(walk, out);
    }
}
