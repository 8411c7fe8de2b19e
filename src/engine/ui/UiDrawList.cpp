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

// One graphic or UI model of a canvas, in tree order, before batching.
struct Element {
    UiDrawBatch::Kind kind = UiDrawBatch::Kind::Quads;
    const Material* material = nullptr;
    Texture* texture = nullptr;
    std::optional<Rect> clip;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // in the canvas mesh
    glm::vec4 bounds = kEverywhere;  // screen pixels: min x, min y, max x, max y
    UiModel* model = nullptr;
    bool barrier = false;    // everything before it is drawn before it, everything after after
    int key = 0;             // equal keys can share a batch
    int depth = 0;           // batching layer: a layer is drawn after every layer below it
    size_t comparedWith = 0;  // the last later element that compared itself with this one, plus one
};

// Screen cells listing the elements over them since the last barrier, so that an element is
// compared only with those near it and a menu of hundreds of buttons costs no more than
// hundreds of comparisons.
struct Grid {
    static constexpr float kCell = 96.0f;  // pixels
    glm::vec2 origin{0.0f};
    int columns = 1, rows = 1;
    std::vector<std::vector<uint32_t>> cells;

    void Reset(glm::vec4 viewport) {
        origin = {viewport.x, viewport.y};
        columns = std::max(1, static_cast<int>(std::ceil(viewport.z / kCell)));
        rows = std::max(1, static_cast<int>(std::ceil(viewport.w / kCell)));
        cells.resize(static_cast<size_t>(columns) * rows);
        Clear();
    }
    void Clear() {
        for (auto& cell : cells) cell.clear();
    }
    // The cells a box covers, the parts off the screen folded onto its edge cells.
    template <typename Visit>
    void ForCells(const glm::vec4& b, Visit visit) {
        auto cell = [](float v, float start, int count) {
            if (!(v > -1e30f)) return 0;
            if (!(v < 1e30f)) return count - 1;
            return std::clamp(static_cast<int>(std::floor((v - start) / kCell)), 0, count - 1);
        };
        const int x0 = cell(b.x, origin.x, columns), x1 = cell(b.z, origin.x, columns);
        const int y0 = cell(b.y, origin.y, rows), y1 = cell(b.w, origin.y, rows);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) visit(cells[static_cast<size_t>(y) * columns + x]);
    }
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

}  // namespace

struct UiDrawList::Scratch {
    UiMesh mesh;  // the canvas's triangles, world space, in tree order
    std::vector<Element> elements;
    std::vector<size_t> order;
    std::vector<const Element*> keys;
    Grid grid;
};

namespace {

struct Walk {
    const Canvas& canvas;
    ScreenMap toScreen;
    UiDrawList::Scratch& scratch;
};

void AddGraphic(Walk& walk, Graphic& g, const std::optional<Rect>& clip) {
    UiMesh& mesh = walk.scratch.mesh;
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
    // An affine transform, applied by columns (cheaper than a full 4 × 4 product a vertex).
    const glm::mat4& world = g.transform()->localToWorldMatrix();
    const glm::vec3 ex(world[0]), ey(world[1]), ez(world[2]), origin(world[3]);
    glm::vec4 bounds(INFINITY, INFINITY, -INFINITY, -INFINITY);
    bool onScreen = true;
    for (uint32_t i = e.firstVertex; i < e.firstVertex + e.vertexCount; ++i) {
        UiVertex& v = mesh.vertices[i];
        v.position = origin + ex * v.position.x + ey * v.position.y + ez * v.position.z;
        glm::vec2 p(0.0f);
        if (!walk.toScreen(v.position, p)) {
            onScreen = false;
            continue;
        }
        bounds = {std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.z, p.x), std::max(bounds.w, p.y)};
    }
    e.bounds = ClipBounds(onScreen ? bounds : kEverywhere, clip);
    walk.scratch.elements.push_back(e);
}

void AddModel(Walk& walk, UiModel& model, const std::optional<Rect>& clip) {
    if (model.renderers().empty()) return;
    Element e;
    e.kind = UiDrawBatch::Kind::Model;
    e.model = &model;
    e.clip = clip;
    e.barrier = true;
    walk.scratch.elements.push_back(e);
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
void AssignKeys(UiDrawList::Scratch& scratch) {
    scratch.keys.clear();
    for (Element& e : scratch.elements) {
        auto same = [&](const Element* k) {
            return k->kind == e.kind && k->material == e.material && k->texture == e.texture && k->clip == e.clip;
        };
        auto it = e.kind == UiDrawBatch::Kind::Model ? scratch.keys.end()
                                                     : std::find_if(scratch.keys.begin(), scratch.keys.end(), same);
        if (it == scratch.keys.end()) {
            e.key = static_cast<int>(scratch.keys.size());
            scratch.keys.push_back(&e);
        } else {
            e.key = (*it)->key;
        }
    }
}

// Each element goes one layer above every earlier element it overlaps that it cannot share a
// draw with (and into the same layer as one it can), and above every barrier before it. Two
// elements of one layer then either share a key or do not overlap, so drawing layer by layer,
// key by key, keeps every overlap in tree order.
void AssignDepths(UiDrawList::Scratch& scratch, glm::vec4 viewport) {
    std::vector<Element>& elements = scratch.elements;
    Grid& grid = scratch.grid;
    grid.Reset(viewport);
    int floor = 0, top = -1;
    for (size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (e.barrier) {
            e.depth = top + 1;
            top = e.depth;
            floor = e.depth + 1;
            grid.Clear();
            continue;
        }
        int depth = floor;
        grid.ForCells(e.bounds, [&](std::vector<uint32_t>& cell) {
            for (uint32_t j : cell) {
                Element& below = elements[j];
                if (below.comparedWith == i + 1) continue;  // met in another cell already
                below.comparedWith = i + 1;
                if (Overlap(below.bounds, e.bounds)) depth = std::max(depth, below.depth + (below.key == e.key ? 0 : 1));
            }
        });
        e.depth = depth;
        top = std::max(top, depth);
        grid.ForCells(e.bounds, [&](std::vector<uint32_t>& cell) { cell.push_back(static_cast<uint32_t>(i)); });
    }
}

}  // namespace

UiDrawList::UiDrawList() : scratch_(std::make_unique<Scratch>()) {}
UiDrawList::~UiDrawList() = default;

void UiDrawList::Build() {
    batches.clear();
    vertices.clear();
    indices.clear();
    Scratch& s = *scratch_;
    for (Canvas* canvas : Canvas::ActiveInDrawOrder()) {
        canvas->UpdateLayout();
        s.mesh.Clear();
        s.elements.clear();
        Walk walk{*canvas, ScreenMap(*canvas), s};
        Visit(walk, *canvas->transform(), std::nullopt);
        AssignKeys(s);
        const Camera* camera = canvas->uiCamera.get();
        AssignDepths(s, camera ? camera->pixelRect() : glm::vec4(0.0f, 0.0f, canvas->size() * canvas->scaleFactor()));

        s.order.resize(s.elements.size());
        std::iota(s.order.begin(), s.order.end(), size_t{0});
        std::stable_sort(s.order.begin(), s.order.end(), [&](size_t a, size_t b) {
            const Element &x = s.elements[a], &y = s.elements[b];
            return x.depth != y.depth ? x.depth < y.depth : x.key < y.key;
        });
        int lastKey = -1;
        for (size_t index : s.order) {
            const Element& e = s.elements[index];
            if (e.kind == UiDrawBatch::Kind::Model || e.key != lastKey) {
                UiDrawBatch batch;
                batch.kind = e.kind;
                batch.canvas = canvas;
                batch.material = e.material;
                batch.texture = e.texture;
                batch.clipped = e.clip.has_value();
                batch.clip = e.clip.value_or(Rect{});
                batch.model = e.model;
                batch.firstVertex = static_cast<uint32_t>(vertices.size());
                batch.firstIndex = static_cast<uint32_t>(indices.size());
                batches.push_back(batch);
                lastKey = e.key;
            }
            if (e.kind != UiDrawBatch::Kind::Quads) continue;
            UiDrawBatch& batch = batches.back();
            const uint32_t base = batch.vertexCount;
            vertices.insert(vertices.end(), s.mesh.vertices.begin() + e.firstVertex,
                            s.mesh.vertices.begin() + e.firstVertex + e.vertexCount);
            for (uint32_t i = e.firstIndex; i < e.firstIndex + e.indexCount; ++i)
                indices.push_back(base + s.mesh.indices[i] - e.firstVertex);
            batch.vertexCount += e.vertexCount;
            batch.indexCount += e.indexCount;
            // A material that reads the frame sees it as drawn up to itself: it takes no later quads.
            if (e.barrier) lastKey = -1;
        }
    }
}
