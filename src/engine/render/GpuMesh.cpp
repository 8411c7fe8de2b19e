/*
 * Holds the GPU side of meshes and of geometry generated each frame. GpuMeshes::Get finds or makes
 * the buffers for a mesh and uploads them again when the mesh's version or the GL context has
 * changed; GpuMesh::Draw then draws a range of them instanced. GeometryStream instead gathers
 * vertices and indices from many callers and draws slices of them. Both use the same attribute
 * layout, locations 0 to 3 for the vertex and 4 to 8 for the instance, so the same shaders can
 * serve both.
 */
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace {

struct CacheEntry {
    // Weak, so the cache does not keep a mesh alive; Sweep drops the entry once it has expired.
    std::weak_ptr<Mesh> owner;
    std::unique_ptr<GpuMesh> gpu;
};

std::unordered_map<const Mesh*, CacheEntry>& cache() {
    static std::unordered_map<const Mesh*, CacheEntry> entries;
    return entries;
}

// Same control block: the very mesh the entry was made for, even if an address was reused
// (the weak pointer keeps the old control block alive).
bool SameOwner(const std::weak_ptr<Mesh>& a, const MeshPtr& b) { return !a.owner_before(b) && !b.owner_before(a); }

// With a buffer bound, GL takes its pointer arguments as byte offsets into that buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

void DeleteBuffers(uint64_t generation, GLuint& vao, GLuint& vbo, GLuint& ibo) {
    // Handles of a lost context went away with it, and the same numbers may now name other
    // objects, so they are only zeroed.
    if (Gl::Owns(generation)) {
        if (vao) {
            Gl::ForgetVertexArray(vao);
            glDeleteVertexArrays(1, &vao);
        }
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
    vao = vbo = ibo = 0;
}
}  // namespace

// Rounds to the nearest step: 0.5 gives 127.5 and so 128. Values outside 0 to 1 are clamped first.
uint8_t ColorByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

MeshInstance MeshInstance::From(const glm::mat4& m, glm::vec4 color, glm::vec4 uvST) {
    MeshInstance instance;
    // glm stores columns, so row r gathers element r of each. A translation of (5, 6, 7) lands in
    // the w of the three rows. The fourth row is dropped, so the matrix must be affine.
    for (int r = 0; r < 3; ++r) instance.rows[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    instance.color = color;
    instance.uvST = uvST;
    return instance;
}

// The pointers are recorded in whichever vertex array is bound, so callers bind theirs first.
void BindMeshVertices(GLuint vertexBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(GpuVertex, color)));
}

// Reads the record as five vec4s in a row, so MeshInstance must keep that layout without gaps. The
// offset picks the first instance, as ES 3.0 draws have no base instance: at offset 800, location
// 7 starts at byte 848.
void BindMeshInstances(GLuint instanceBuffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + i * sizeof(glm::vec4)));
        glVertexAttribDivisor(4 + i, 1);
    }
}

GpuMesh::~GpuMesh() { DeleteBuffers(generation, vao, vertexBuffer, indexBuffer); }

void GpuMesh::Upload(const Mesh& mesh) {
    // Also true on the first upload. Within a live context the same buffers are filled again
    // instead.
    if (!Gl::Owns(generation)) {
        vao = vertexBuffer = indexBuffer = 0;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        generation = Gl::Generation();
    }
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    std::vector<GpuVertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        GpuVertex& v = vertices[i];
        v.position = positions[i];
        // Normals, uvs and colours may be shorter than the positions; the rest get an upward
        // normal, zero uv and white.
        v.normal = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        v.uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
        for (int k = 0; k < 4; ++k) v.color[k] = ColorByte(c[k]);
    }
    vertexCount = static_cast<uint32_t>(vertices.size());
    // With at most 65535 vertices the highest valid index is 65534, which fits in 16 bits.
    indexType = vertices.size() <= 65535 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    std::vector<uint8_t> indexBytes;
    subMeshes.clear();
    uint32_t first = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        // Ranges count indices, not bytes, and follow one another: sub-meshes of 36 and 12 indices
        // become {0, 36} and {36, 12}.
        subMeshes.push_back({first, static_cast<uint32_t>(triangles.size())});
        first += static_cast<uint32_t>(triangles.size());
        for (uint32_t index : triangles) {
            if (indexType == GL_UNSIGNED_SHORT) {
                const uint16_t small = static_cast<uint16_t>(index);
                indexBytes.insert(indexBytes.end(), reinterpret_cast<const uint8_t*>(&small),
                                  reinterpret_cast<const uint8_t*>(&small) + 2);
            } else {
                indexBytes.insert(indexBytes.end(), reinterpret_cast<const uint8_t*>(&index),
                                  reinterpret_cast<const uint8_t*>(&index) + 4);
            }
        }
    }
    // Must come before the index buffer is bound, because that binding belongs to the vertex
    // array; otherwise it would land in another mesh's.
    Gl::BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    BindMeshVertices(vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes.size()), indexBytes.data(), GL_STATIC_DRAW);
    version = mesh.version();
}

void GpuMesh::Draw(int subMesh, GLuint instanceBuffer, size_t instanceOffset, int instances) const {
    Gl::BindVertexArray(vao);
    BindMeshInstances(instanceBuffer, instanceOffset);
    uint32_t first = 0, count = 0;
    // A negative sub-mesh draws the whole mesh in one call, which works because the ranges are
    // contiguous from 0. An index past the end leaves count at 0 and draws nothing.
    if (subMesh < 0) {
        for (const Range& r : subMeshes) count += r.count;
    } else if (subMesh < static_cast<int>(subMeshes.size())) {
        first = subMeshes[static_cast<size_t>(subMesh)].first;
        count = subMeshes[static_cast<size_t>(subMesh)].count;
    }
    if (count == 0 || instances <= 0) return;
    // GL wants the start in bytes: index 36 of 16-bit indices is byte 72.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), indexType, Offset(first * IndexSize()), instances);
}

namespace GpuMeshes {

GpuMesh* Get(const MeshPtr& mesh) {
    if (!mesh || !Gl::Ready() || mesh->vertices().empty()) return nullptr;
    CacheEntry& entry = cache()[mesh.get()];
    // A new mesh may sit at the address of a dead one whose entry has not been swept yet.
    // Replacing the GpuMesh then also releases the old buffers.
    if (!entry.gpu || !SameOwner(entry.owner, mesh)) {
        entry.owner = mesh;
        entry.gpu = std::make_unique<GpuMesh>();
    }
    GpuMesh& gpu = *entry.gpu;
    if (gpu.version != mesh->version() || !Gl::Owns(gpu.generation)) gpu.Upload(*mesh);
    // The pointer stays good while the map grows, since the entry owns the object through a
    // unique_ptr, but not once Sweep erases the entry.
    return &gpu;
}

void Sweep() {
    auto& entries = cache();
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

size_t count() { return cache().size(); }

}  // namespace GpuMeshes

GeometryStream::~GeometryStream() {
    if (vao_ && Gl::Owns(generation_)) {
        Gl::ForgetVertexArray(vao_);
        glDeleteVertexArrays(1, &vao_);
    }
}

void GeometryStream::Reset() {
    vertices_.Reset();
    indices_.Reset();
}

uint32_t GeometryStream::AddVertices(const GpuVertex* vertices, size_t count) {
    // Taken before the append so that callers can add it to their indices, since Draw applies no
    // base vertex. With 100 vertices stored, a new quad uses 100 to 103.
    const uint32_t first = vertexCount();
    vertices_.Append(vertices, count * sizeof(GpuVertex), sizeof(GpuVertex));
    return first;
}

void GeometryStream::AddIndices(const uint32_t* indices, size_t count) {
    indices_.Append(indices, count * sizeof(uint32_t), sizeof(uint32_t));
}

void GeometryStream::Draw(uint32_t first, uint32_t count, GLuint instanceBuffer, size_t instanceOffset) {
    if (count == 0 || !Gl::Ready()) return;
    if (!vao_ || !Gl::Owns(generation_)) {
        vao_ = 0;
        glGenVertexArrays(1, &vao_);
        generation_ = Gl::Generation();
    }
    Gl::BindVertexArray(vao_);
    // Flushing may replace the buffers, so the attribute pointers are set every time.
    BindMeshVertices(vertices_.Flush());
    // Runs with the vertex array bound, as the draw below relies on the index buffer being
    // attached to it.
    indices_.Flush();
    BindMeshInstances(instanceBuffer, instanceOffset);
    // A single instance, so that the shader gets its per-instance attributes just as in mesh
    // draws. Indices are 32-bit, hence 4 bytes each.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, Offset(first * 4), 1);
}
