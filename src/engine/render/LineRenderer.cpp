/*
 * Turns a list of points into a ribbon of triangles, built anew for each prepared draw item.
 * Collect queues the line, Prepare appends its vertices, indices and one instance to the frame's
 * shared streams and records their place in the DrawItem, and Draw issues that range, so Prepare
 * has to run before Draw on the same item. Edits to the points raise version_, which feeds
 * ContentVersion.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/StreamBuffer.h"

namespace {
// Created on first use, then shared by the lines that have no material of their own.
const MaterialPtr& DefaultMaterial() {
    static const MaterialPtr material = Material::Create("Sprites/Default");
    return material;
}
}  // namespace

// Negative counts become 0. Shrinking drops points from the end; the ones that remain keep their
// values.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
    ++version_;
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside 0.." +
                        std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
    ++version_;
}

// An index out of range reads as the origin and, unlike in SetPosition, logs nothing.
glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    ++version_;
}

uint64_t LineRenderer::ContentVersion() {
    // The width is part of the bounds too.
    return version_ * 2654435761u ^ static_cast<uint64_t>(std::max(startWidth, endWidth) * widthMultiplier * 1000.0f);
}

Bounds LineRenderer::LocalBounds() {
    // An empty line still needs a place: the box has no size and sits at the object, given in
    // whichever space boundsInWorld() reports.
    if (positions_.empty()) return Bounds{useWorldSpace ? transform()->position() : glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 lo = positions_[0], hi = lo;
    for (const glm::vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The ribbon can turn any way around its points, so the box grows by the widest half-width on
    // every axis: widths 1 and 3 with multiplier 2 give 3 units.
    const float half = std::max(startWidth, endWidth) * std::abs(widthMultiplier) * 0.5f;
    return Bounds::FromMinMax(lo - half, hi + half);
}

void LineRenderer::Collect(DrawList& list) {
    if (positions_.size() < 2 || list.view().shadowPass || widthMultiplier == 0.0f) return;
    list.AddCustom(*this, material ? *material : *DefaultMaterial(), DrawKind::Geometry);
}

void LineRenderer::Prepare(DrawContext& context, DrawItem& item) {
    // Vertices are baked in world space here, which is why the instance below carries an identity
    // matrix.
    const glm::mat4 toWorld = useWorldSpace ? glm::mat4(1.0f) : worldMatrix();
    std::vector<glm::vec3> points;
    points.reserve(positions_.size() + 1);
    for (const glm::vec3& p : positions_) points.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    // Repeating the first point adds the closing segment, and its length counts towards the total.
    if (loop) points.push_back(points.front());
    const size_t n = points.size();
    // Length along the line, for the width, colour and texture coordinate.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // Keeps the division for t finite when all points coincide.
    const float total = std::max(along.back(), 1e-6f);
    const glm::vec3 facingAxis = transform()->forward();

    std::vector<GpuVertex> vertices;
    vertices.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from its previous to its next neighbour, so both
        // segments share one slanted edge; the end points use their single segment.
        const glm::vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < n ? i + 1 : i];
        glm::vec3 tangent = next - prev;
        tangent = glm::length(tangent) > 1e-6f ? glm::normalize(tangent) : glm::vec3(1, 0, 0);
        const glm::vec3 facing = alignment == LineAlignment::View
                                     ? (context.view.orthographic ? -context.view.forward : glm::normalize(context.view.position - points[i]))
                                     : facingAxis;
        glm::vec3 side = glm::cross(tangent, facing);
        // The cross product vanishes where the line runs straight along the facing direction; a
        // fixed side avoids normalising a zero vector.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0, 1, 0);
        // For points at x = 0, 1 and 4 the middle one has t = 0.25, so widths 2 to 4 give 2.5
        // there, 1.25 to each side.
        const float t = along[i] / total;
        const float half = glm::mix(startWidth, endWidth, t) * widthMultiplier * 0.5f;
        const glm::vec4 c = glm::mix(startColor, endColor, t);
        GpuVertex v{};
        v.normal = facing;
        for (int k = 0; k < 4; ++k) v.color[k] = ColorByte(c[k]);
        v.position = points[i] - side * half;
        v.uv = {t, 0.0f};
        vertices.push_back(v);
        v.position = points[i] + side * half;
        v.uv = {t, 1.0f};
        vertices.push_back(v);
    }
    const uint32_t base = context.geometry.AddVertices(vertices.data(), vertices.size());
    // Read before AddIndices, so that it marks the start of this line's own indices.
    item.first = context.geometry.indexCount();
    std::vector<uint32_t> indices;
    indices.reserve((n - 1) * 6);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Each point owns two vertices, so with base 10 the segment i = 1 uses 12, 13, 15 and 12,
        // 15, 14.
        const uint32_t a = base + i * 2, b = a + 1, c = a + 2, d = a + 3;
        // Front-facing towards the camera (View), or along the facing axis (TransformZ).
        indices.insert(indices.end(), {a, b, d, a, d, c});
    }
    context.geometry.AddIndices(indices.data(), indices.size());
    item.count = static_cast<uint32_t>(indices.size());
    const MeshInstance instance = MeshInstance::From(glm::mat4(1.0f), item.material->color(), item.material->mainTextureST());
    item.offset = context.meshInstances.Append(&instance, sizeof instance);
}

void LineRenderer::Draw(DrawContext& context, const DrawItem& item) {
    if (!item.material->Bind(VertexLayout::Mesh)) return;
    ApplyRenderState(*item.material->shader());
    // Lines lie on the surfaces they mark: pull them slightly towards the camera.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    context.geometry.Draw(item.first, item.count, context.meshInstances.Flush(), item.offset);
    // Switched off again so that the offset does not carry over to later draws.
    glDisable(GL_POLYGON_OFFSET_FILL);
}
