/*
 * Turns the items collected for one view into draws, merging neighbours where their order allows.
 * Reset stores the view, the Add calls append items and instance records, and Prepare sorts
 * indices through integer keys, cuts the sorted order into runs and packs the data of each run.
 * Submit then uploads the streams and walks the runs, reading offset and count from the first item
 * of each. Items keep raw pointers to the caller's material, mesh handle and owner, so those must
 * stay in place until Submit is done.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/StreamBuffer.h"

namespace {
// Folds v into h so that order counts. Groups are compared only by this 64-bit result, so whatever
// must keep two items apart has to be mixed in.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}

uint64_t Address(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// AddItem, Sort and Submit all split on this test, so the items that get a distance are the ones
// sorted by it and drawn after the opaque ones.
bool IsTransparent(int queue) { return queue >= RenderQueue::TransparentStart; }
}  // namespace

void ApplyRenderState(const Shader& shader) {
    Gl::SetBlend(shader.blend());
    Gl::SetDepth(shader.zTest(), shader.zWrite(), GL_LEQUAL);
    Gl::SetCull(shader.cull());
}

RenderView RenderView::FromCamera(const Camera& camera) {
    RenderView v;
    const Transform* t = camera.transform();
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    v.position = t->position();
    v.forward = t->forward();
    v.right = t->right();
    v.up = t->up();
    v.orthographic = camera.orthographic;
    v.targetSize = glm::vec2(camera.targetSize());
    v.frustum = Frustum::FromMatrix(v.viewProjection);
    v.cullingMask = camera.cullingMask;
    return v;
}

RenderView RenderView::Pixels(glm::vec2 size) {
    RenderView v;
    // Looking along +z as cameras do (z away from the viewer, from -1000 to 1000), so that
    // meshes drawn in pixels show the same faces and hide each other as through a camera.
    v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    v.projection = glm::ortho(0.0f, size.x, 0.0f, size.y, -1000.0f, 1000.0f);
    v.viewProjection = v.projection * v.view;
    // On the near plane, so with the default forward of +z an item's distance is z + 1000: 1000 at
    // z = 0, 2000 at the far end.
    v.position = {size.x * 0.5f, size.y * 0.5f, -1000.0f};
    v.orthographic = true;
    v.targetSize = size;
    v.frustum = Frustum::FromMatrix(v.viewProjection);
    return v;
}

void DrawList::Reset(const RenderView& view) {
    view_ = view;
    items_.clear();
    instances_.clear();
    grabbed_ = false;
}

void DrawList::AddItem(DrawItem item, Renderable* owner, glm::vec3 center) {
    if (owner) item.sortingOrder = owner->sortingOrder;
    // Only transparent things are ordered by distance.
    if (IsTransparent(item.queue)) {
        // The owner's bounds override the centre passed in, which is why callers with an owner may
        // pass zero.
        if (owner) center = owner->bounds().center;
        // Orthographic views compare depth along the view direction, perspective ones the straight
        // distance. An offset of (3, 0, 4) with forward +z gives 4 and 5.
        item.distance = view_.orthographic ? glm::dot(center - view_.position, view_.forward)
                                           : glm::length(center - view_.position);
    }
    item.sequence = static_cast<uint32_t>(items_.size());
    items_.push_back(item);
}

DrawItem& DrawList::NewMeshItem(Renderable* owner, const MeshPtr& mesh, int subMesh, const Material& material,
                                Texture* mainTexture, glm::vec3 center) {
    DrawItem item;
    item.material = &material;
    item.mesh = &mesh;
    item.subMesh = subMesh;
    item.mainTexture = mainTexture;
    // The record is not there yet: the caller must push exactly one MeshInstance after this
    // returns, or this index and later ones point at the wrong record.
    item.instance = static_cast<uint32_t>(instances_.size());
    if (view_.shadowPass) {
        // Depth only: any material with the same culling shares the draw.
        item.queue = RenderQueue::Geometry;
        item.group = Mix(Mix(Address(mesh.get()), static_cast<uint64_t>(subMesh)), static_cast<uint64_t>(material.shader()->cull()));
    } else {
        item.queue = material.renderQueue();
        item.group = Mix(Mix(Mix(material.batchKey(), Address(mainTexture)), Address(mesh.get())), static_cast<uint64_t>(subMesh));
    }
    AddItem(item, owner, center);
    return items_.back();
}

void DrawList::AddMesh(Renderable* owner, const MeshPtr& mesh, int subMesh, const Material& material,
                       const glm::mat4& model, glm::vec4 tint, Texture* mainTexture, const glm::vec4* uvST) {
    // The translation column serves as the centre when there is no owner.
    NewMeshItem(owner, mesh, subMesh, material, mainTexture, glm::vec3(model[3]));
    instances_.push_back(MeshInstance::From(model, material.color() * tint, uvST ? *uvST : material.mainTextureST()));
}

void DrawList::AddMesh(Renderable& owner, const MeshPtr& mesh, int subMesh, const Material& material) {
    // The owner already holds its matrix as rows, so the rearranging done by MeshInstance::From is
    // skipped.
    const glm::vec4* rows = owner.worldRows();
    NewMeshItem(&owner, mesh, subMesh, material, nullptr, glm::vec3(0.0f));
    instances_.push_back({{rows[0], rows[1], rows[2]}, material.color(), material.mainTextureST()});
}

DrawItem DrawList::CustomItem(Renderable& owner, const Material& material, DrawKind kind) {
    DrawItem item;
    item.kind = kind;
    item.material = &material;
    item.custom = &owner;
    item.queue = material.renderQueue();
    return item;
}

void DrawList::AddCustom(Renderable& owner, const Material& material, DrawKind kind, int tag) {
    DrawItem item = CustomItem(owner, material, kind);
    item.tag = tag;
    item.group = Mix(Address(&owner), static_cast<uint64_t>(tag) + 1);  // never shared
    AddItem(item, &owner, glm::vec3(0.0f));
}

void DrawList::AddJoinedCustom(Renderable& owner, const Material& material, DrawKind kind, uint64_t look) {
    DrawItem item = CustomItem(owner, material, kind);
    item.joins = true;
    // The owner is left out, unlike in AddCustom, so items of different renderables can fall into
    // one group.
    item.group = Mix(Mix(Address(&material), static_cast<uint64_t>(kind)), look);
    AddItem(item, &owner, glm::vec3(0.0f));
}

// Opaque items: by queue, then shader (fewer program switches), then batch. Transparent
// items: by queue, sorting order, then far to near. Ties keep the collection order.
void DrawList::Sort() {
    keys_.resize(items_.size());
    for (uint32_t i = 0; i < keys_.size(); ++i) {
        const DrawItem& item = items_[i];
        // The queue takes the top 16 bits of the primary key and so outranks everything else; the
        // clamp keeps it within them.
        const uint64_t queue = static_cast<uint64_t>(std::clamp(item.queue, 0, 0xffff)) << 48;
        SortKey& key = keys_[i];
        key.index = i;
        if (IsTransparent(item.queue)) {
            // Flipping the sign bit makes signed orders compare correctly as unsigned: -1 becomes
            // 0x7fffffff, 0 becomes 0x80000000. The result fills bits 16 to 47.
            key.primary = queue | static_cast<uint64_t>(static_cast<uint32_t>(item.sortingOrder) ^ 0x80000000u) << 16;
            uint32_t bits;
            std::memcpy(&bits, &item.distance, sizeof bits);
            // Maps the float's bits to an integer that rises with its value, negatives included;
            // the inversion below then puts far items first. 2.0 (0x40000000) ends as 0x3fffffff
            // and 1.0 (0x3f800000) as 0x407fffff, so 2.0 is drawn earlier.
            const uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
            key.secondary = static_cast<uint64_t>(~ascending) << 32 | item.sequence;
        } else {
            // The order among shaders means nothing; the hash only has to bring items of one
            // shader together below their queue.
            key.primary = queue | (Mix(0, Address(item.material->shader().get())) >> 16);
            key.secondary = item.group;
        }
    }
    // std::sort is not stable, so the index settles equal keys.
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.primary != b.primary) return a.primary < b.primary;
        if (a.secondary != b.secondary) return a.secondary < b.secondary;
        return a.index < b.index;
    });
    order_.resize(keys_.size());
    for (size_t i = 0; i < keys_.size(); ++i) order_[i] = keys_[i].index;
}

void DrawList::Prepare(DrawContext& context) {
    const auto begin = std::chrono::steady_clock::now();
    Sort();
    runs_.clear();
    for (size_t i = 0; i < order_.size();) {
        size_t j = i + 1;
        const DrawItem& first = items_[order_[i]];
        // A run grows only over direct neighbours: sorted groups A A B A give three runs, since
        // pulling the last A forward would change the drawing order. Mesh items never mix with
        // custom ones, and custom ones need joins on both sides.
        auto sameRun = [&](const DrawItem& next) {
            if (next.group != first.group) return false;
            return first.custom ? first.joins && next.joins : !next.custom;
        };
        if (!first.custom || first.joins)
            while (j < order_.size() && sameRun(items_[order_[j]])) ++j;
        runs_.emplace_back(i, j);
        i = j;
    }
    // Everything goes into the streams before the first draw, so each is uploaded once.
    for (const auto& [from, to] : runs_) {
        DrawItem& head = items_[order_[from]];
        if (head.custom) {
            head.custom->Prepare(context, head);
            for (size_t k = from + 1; k < to; ++k) {
                DrawItem& next = items_[order_[k]];
                // The head's count grows with each step, so the expected offset moves along. With
                // a head at offset 256 holding 10 instances of 32 bytes, the next item's data must
                // start at 576.
                next.custom->Prepare(context, next);
                // The stream keeps appends of whole instances back to back.
                assert(next.count == 0 || next.offset == head.offset + size_t{head.count} * head.stride);
                head.count += next.count;
                // The head now stands for these instances; leaving them here too would count them
                // twice.
                next.count = 0;
            }
        } else {
            head.count = static_cast<uint32_t>(to - from);
            MeshInstance* out = reinterpret_cast<MeshInstance*>(context.meshInstances.Grow(head.count * sizeof(MeshInstance), head.offset));
            // instances_ is in collection order, but an instanced draw reads consecutive records,
            // so they are copied in sorted order.
            for (size_t k = from; k < to; ++k) *out++ = instances_[items_[order_[k]].instance];
        }
        // Has to follow the packing, which settles the head's final count.
        Account(context.stats, head);
    }
    context.stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

void DrawList::Account(RenderStats& stats, const DrawItem& head) const {
    if (head.count == 0) return;
    // Shadow passes add to their own counter alone, so instances and triangles leave them out.
    if (view_.shadowPass) {
        ++stats.shadowDrawCalls;
        return;
    }
    ++stats.drawCalls;
    const int count = static_cast<int>(head.count);
    switch (head.kind) {
        case DrawKind::Mesh:
            stats.instances += count;
            // GetTriangles is a flat index list: 36 indices drawn for 10 instances count as 120
            // triangles.
            stats.triangles += static_cast<int>((*head.mesh)->GetTriangles(head.subMesh).size() / 3) * count;
            break;
        case DrawKind::Particles:
            stats.particles += count;
            stats.triangles += 2 * count;
            break;
        case DrawKind::Terrain:
            stats.instances += count;
            stats.triangles += static_cast<int>(head.trianglesEach) * count;
            break;
        // Here count is a number of indices, not of instances.
        case DrawKind::Geometry: stats.triangles += count / 3; break;
    }
}

void DrawList::Draw(DrawContext& context, const std::function<void()>& between, const std::function<void()>& beforeGrab) {
    Prepare(context);
    Submit(context, between, beforeGrab);
}

void DrawList::Submit(DrawContext& context, const std::function<void()>& between, const std::function<void()>& beforeGrab) {
    const GLuint instanceBuffer = context.meshInstances.Flush();
    context.particleInstances.Flush();
    context.terrainInstances.Flush();

    // Sorting put the queues in ascending order, so everything from the first transparent run on
    // is transparent. With none, split stays at the end and `between` still runs, after all the
    // draws.
    size_t split = runs_.size();
    for (size_t r = 0; r < runs_.size(); ++r)
        if (IsTransparent(items_[order_[runs_[r].first]].queue)) {
            split = r;
            break;
        }
    // Remembers what the last mesh draw bound. It is set back to null after any callback or custom
    // draw, since those may change GL state and the next mesh must bind again.
    const Material* bound = nullptr;
    Texture* boundTexture = nullptr;
    uint64_t boundKey = 0;
    auto drawRuns = [&](size_t from, size_t to) {
        for (size_t r = from; r < to; ++r) {
            const DrawItem& head = items_[order_[runs_[r].first]];
            if (head.count == 0) continue;
            // The flag is a member so that it holds across both drawRuns calls; Reset clears it
            // for the next use of the list.
            if (!view_.shadowPass && head.material->shader()->grabsScreen() && !grabbed_ && beforeGrab) {
                beforeGrab();
                grabbed_ = true;
                bound = nullptr;
            }
            if (head.custom) {
                head.custom->Draw(context, head);
                bound = nullptr;
                continue;
            }
            GpuMesh* gpu = GpuMeshes::Get(*head.mesh);
            if (!gpu) continue;
            if (!view_.shadowPass) {
                const uint64_t key = head.material->batchKey();
                // Compares batch keys, not material pointers, so different materials with equal
                // keys share one binding.
                if (!bound || key != boundKey || head.mainTexture != boundTexture) {
                    head.material->Bind(VertexLayout::Mesh, head.mainTexture);
                    ApplyRenderState(*head.material->shader());
                    bound = head.material;
                    boundKey = key;
                    boundTexture = head.mainTexture;
                }
            } else {
                // Only culling is set for shadows; the depth program and the other state must be
                // in place before Submit.
                Gl::SetCull(head.material->shader()->cull());
            }
            gpu->Draw(head.subMesh, instanceBuffer, head.offset, static_cast<int>(head.count));
        }
    };
    drawRuns(0, split);
    if (between) {
        between();
        bound = nullptr;
    }
    drawRuns(split, runs_.size());
}
