/*
 * Stores a mesh's vertex attributes and index lists, and derives bounds, normals and tangents from
 * them. The setters take a list by value, move it in and advance the version. Vertices come first,
 * because triangle indices are checked against the vertices held at that moment. Normals are then
 * summed from the triangles, and tangents are built from the triangles, texture coordinates and
 * normals.
 */
#include "engine/Mesh.h"

#include "engine/Log.h"

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    Changed();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    Changed();
}
void Mesh::SetTangents(std::vector<glm::vec4> t) {
    tangents_ = std::move(t);
    Changed();
}
void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Changed();
}
void Mesh::SetColors(std::vector<glm::vec4> c) {
    colors_ = std::move(c);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one slot stays, so 0 or -2 gives one; shrinking drops the lists of the removed
    // slots.
    subMeshes_.resize(static_cast<size_t>(count < 1 ? 1 : count));
    Changed();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // One shared empty list, so that an out-of-range slot still yields a reference that stays
    // valid.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0) return;
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name + "': the triangle list length must be a multiple of 3");
        return;
    }
    // Every index is checked before anything is stored, so a refused list leaves the old
    // triangles, bounds and version alone.
    for (uint32_t index : triangles)
        if (index >= vertices_.size()) {
            Debug::LogError("Mesh '" + name + "': a triangle refers to a vertex that does not exist");
            return;
        }
    // Slot 3 on a mesh with one slot grows it to four, with 1 and 2 left empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    RecalculateBounds();
    Changed();
}

std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        glm::vec3 lo = vertices_[0], hi = vertices_[0];
        for (const glm::vec3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (const auto& tris : subMeshes_)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3 &a = vertices_[tris[i]], &b = vertices_[tris[i + 1]], &c = vertices_[tris[i + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);  // area-weighted
            normals[tris[i]] += n;
            normals[tris[i + 1]] += n;
            normals[tris[i + 2]] += n;
        }
    for (glm::vec3& n : normals) {
        // A vertex in no triangle, or whose sum cancels out, has length 0 and gets up instead of a
        // division by zero.
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(normals);
    Changed();
}

void Mesh::RecalculateTangents() {
    std::vector<glm::vec3> tan(vertices_.size(), glm::vec3(0.0f)), bitan(vertices_.size(), glm::vec3(0.0f));
    const bool hasUV = uv_.size() == vertices_.size();
    for (const auto& tris : subMeshes_)
        for (size_t i = 0; hasUV && i + 2 < tris.size(); i += 3) {
            const uint32_t ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
            const glm::vec3 e1 = vertices_[ib] - vertices_[ia], e2 = vertices_[ic] - vertices_[ia];
            const glm::vec2 d1 = uv_[ib] - uv_[ia], d2 = uv_[ic] - uv_[ia];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // Texture coordinates that coincide or lie on one line span no area, so they give no
            // direction and r would be infinite.
            if (det == 0.0f) continue;
            const float r = 1.0f / det;
            const glm::vec3 t = (e1 * d2.y - e2 * d1.y) * r;
            const glm::vec3 b = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t k : {ia, ib, ic}) {
                tan[k] += t;
                bitan[k] += b;
            }
        }
    std::vector<glm::vec4> tangents(vertices_.size(), glm::vec4(1, 0, 0, 1));
    const bool hasNormals = normals_.size() == vertices_.size();
    for (size_t k = 0; k < vertices_.size(); ++k) {
        const glm::vec3 n = hasNormals ? normals_[k] : glm::vec3(0, 1, 0);
        glm::vec3 t = tan[k] - n * glm::dot(n, tan[k]);  // Gram-Schmidt against the normal
        // Too short to normalize: the vertex keeps the default (1, 0, 0, 1).
        if (glm::length(t) < 1e-8f) continue;
        t = glm::normalize(t);
        // The sign tells which way the bitangent runs: with n = (0, 1, 0) and t = (1, 0, 0) the
        // cross product is (0, 0, -1), so a summed bitangent of (0, 0, 1) gives -1.
        const float w = glm::dot(glm::cross(n, t), bitan[k]) < 0.0f ? -1.0f : 1.0f;
        tangents[k] = glm::vec4(t, w);
    }
    tangents_ = std::move(tangents);
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = {};
    Changed();
}
